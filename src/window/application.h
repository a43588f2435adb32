#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

#include "window/window_options.h"

namespace aligno {

class SessionEnd;
class Tpal;

// Qt loads its plugins from the folder Qt installed them in, and from nowhere else: never from
// the program's own folder, which network play shares with a partner who can write it. Made before
// the application object, told once it exists.
class InstalledPluginsOnly {
  public:
    InstalledPluginsOnly();
    ~InstalledPluginsOnly();
    InstalledPluginsOnly(const InstalledPluginsOnly&) = delete;
    InstalledPluginsOnly& operator=(const InstalledPluginsOnly&) = delete;
    void applicationBuilt();

  private:
    void restore();
    std::optional<QByteArray> pluginPath_; // the environment's, put back once the application is built
    bool restored_ = false;
};

// Names the application as its desktop entry does, so that a desktop shows the right icon.
void identifyApplication();

// The languages the program speaks: one for each translations/aligno_<language>.ts the build
// found, French (the source) among them.
QStringList programLanguages();

// The first of the person's languages that the program has; French when it has none of them and
// for the C locale.
QString programLanguage();

// Makes the program speak `language` ("en", "fr"): its own translation, built into it, and Qt's
// where installed, in place of those installed before. Before a window, which takes its texts once.
void installLanguage(const QString& language = programLanguage());

// The program's own options: the fixed pause and poll interval, the executable's folder, which
// network play shares, and the user's settings file.
WindowOptions programOptions();

// Once the window has closed, everything of ours written: the process ends `limit` from now at
// the latest, with `status`, whatever the libraries still do as they let go (a sound server, a
// bus, a display that is slow to answer).
void endWithin(std::chrono::milliseconds limit, int status);

// The end of the session runs the window's leave (Tpal::quitterSession) before the program ends.
void followSessionEnd(SessionEnd& fin, Tpal& pal);

} // namespace aligno

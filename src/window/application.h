#pragma once

#include <QString>

#include "window/window_options.h"

namespace aligno {

class SessionEnd;
class Tpal;

// Names the application as its desktop entry does, so that a desktop shows the right icon.
void identifyApplication();

// "en" when English comes first among the person's languages that the program has, "fr" when
// French does, when it has none of them and for the C locale.
QString programLanguage();

// Makes the program speak `language` ("en", "fr"): its own translation, built into it, and Qt's
// where installed, in place of those installed before. Before a window, which takes its texts once.
void installLanguage(const QString& language = programLanguage());

// The program's own options: the fixed pause and poll interval, the executable's folder, which
// network play shares, and the user's settings file.
WindowOptions programOptions();

// The end of the session runs the window's leave (Tpal::quitterSession) before the program ends.
void followSessionEnd(SessionEnd& fin, Tpal& pal);

} // namespace aligno

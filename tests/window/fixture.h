#pragma once

#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "window/pal1.h"
#include "window/scripted_dialogs.h"

namespace aligno::test {

// A real main window, shown offscreen, with scripted boxes, no pause and fast polls.
struct Window {
    explicit Window(const QString& dossier, int timerMs = 10);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    std::unique_ptr<Tpal> pal;
    ScriptedDialogs* dialogs = nullptr;

    // What a person can reach: an enabled item under an enabled menu of an enabled menu bar.
    bool reachable(QAction* item) const;
    void clickMenu(QAction* item);
    // Points at a column over the strip of the panel above the token, then clicks the token.
    void pointAt(int column);
    bool dropIn(int column);
    void clickPrev();
    void clickNext();
    // The board as seven-character rows, top to bottom.
    std::string board() const;
    int column() const;
};

// Records the changes of one column's cells while it lives, from the window's cellChanged signal.
class ColumnLog {
  public:
    ColumnLog(Tpal& pal, int column);
    // The rows written, in order, and those that received `code`.
    std::vector<int> rows() const;
    std::vector<int> rowsOf(const char* code) const;

  private:
    int column_;
    QSignalSpy spy_;
};

// Plays the given columns (1 to 7) in order on one window; fails the test if a token is not offered.
void play(Window& w, const std::string& columns);

// Lets events run until the predicate holds or the time is up.
bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);

} // namespace aligno::test

#pragma once

#include <QPoint>
#include <QSignalSpy>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/gestion_rezo.h"
#include "support/scripted_dialogs.h"
#include "support/wait.h"
#include "window/pal1.h"

class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace aligno {
class AnalysisView;
class BoardView;
class PictureBox;
class TokenPanel;
} // namespace aligno

namespace aligno::test {

// The options of a test window: no pause (a token is shown landed at once), fast polls, the given
// shared folder.
WindowOptions testOptions(const QString& dossier, int timerMs = 10);
// The same, with tokens that fall one row a millisecond or two.
WindowOptions fallingOptions(const QString& dossier, int timerMs = 10);

// What a test reaches of one window: its controls, found by the names they carry, the state of
// play read-only, the network play whose polls a test may run itself, and the computer.
struct Ui : Controls {
    explicit Ui(Tpal& window);

    Tpal& window;
    const Game& game;
    const GameState& state;
    const Grille& grille;
    NetworkPlay& network;
    const Opponent& opponent;

    bool isSingleStation() const { return game.isSingleStation(); }
    bool isNetwork() const { return game.isNetwork(); }
    bool fallInProgress() const { return window.falling(); }
    // A token falls or a shared file is awaited: drops, steps and ticks wait.
    bool busy() const { return window.hold().busy(); }
    bool choosable(const QAction* item) const { return window.choosable(item); }
};

// A real main window, shown offscreen (or on the benchmarks' screen), with scripted boxes. When
// it closes, a scripted answer that no box took is reported as a problem of the test.
struct Window {
    explicit Window(const WindowOptions& options, QPoint at = {});
    explicit Window(const QString& dossier, int timerMs = 10) : Window(testOptions(dossier, timerMs)) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<Tpal> pal;
    Ui ui;
    bool exposed = false;
    // The menu bar's height at the laid-out size.
    int menuHeight = 0;

    // What a person can reach: a shown, enabled item, in the menu bar or in a menu opened through
    // shown, enabled items, all of it under an enabled menu bar.
    bool reachable(QAction* item) const;
    void clickMenu(QAction* item);
    // Points at a column over the strip of the panel above the token, then clicks the token.
    void pointAt(int column);
    bool dropIn(int column);
    bool offers() const;
    void clickPrev();
    // The window's size for its laid-out client area times `scale`, as it opens at a scale of 1.
    QSize sizeAt(double scale) const;
    // Resizes the window to `size` and lets it lay itself out.
    void resizeTo(QSize size);
    // The width of one column of the board, on screen.
    int columnWidth() const;
    void clickNext();
    // The board as seven-character rows, top to bottom.
    std::string board() const;
    // The column (1 to 7) the offered token stands over.
    int column() const;
};

// Waits until no token falls on the window's board.
void settle(const Window& w);

// Records the changes of one column's cells while it lives, as the board shows them falling.
class ColumnLog {
  public:
    ColumnLog(const Ui& ui, int column);
    // The rows written, in order, and those that received `code`.
    std::vector<int> rows() const;
    std::vector<int> rowsOf(const char* code) const;

  private:
    int column_;
    QSignalSpy spy_;
};

// Green's opening token has fallen row by row (as `log` saw it) to the bottom of `column`, is
// counted and recorded, and red is to move.
void expectGreenOpeningIn(const Window& w, const ColumnLog& log, int column);

// Plays the given columns (1 to 7) in order on one window; fails the test if a token is not offered.
void play(Window& w, const std::string& columns);

} // namespace aligno::test

#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

#include <array>

#include "game/game.h"
#include "platform/dialogs.h"
#include "window/gestion_affichage.h"
#include "window/pictures.h"
#include "window/window_options.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;

namespace aligno {

class AnalysisView;
class BoardView;
class Opponent;
class TokenPanel;
class PictureBox;

// Tells apart the two controls that share a handler.
enum Tag : std::uint8_t {
    previousMove = 0,  // btncoupprec
    nextMove = 1,      // btncoupsuiv
    singleStation = 0, // menmonoposte
    network = 1,       // menreseau
    greenStarts = 0,   // menvertsdab
    redStarts = 1,     // menrougesdab
};

// The main window. Its controls are private: the game's routines act on Game, gestion_affichage
// draws Game onto them, and each control carries its name, by which the test kit finds it.
class Tpal : public QMainWindow, private Controls {
    Q_OBJECT
  public:
    explicit Tpal(WindowOptions options, std::unique_ptr<Dialogs> dialogs = nullptr);
    ~Tpal() override;

    // Event handlers.
    void mengoClick();
    void menbyeClick();
    void menvertsdabClick(QAction* Sender);
    void menmonoposteClick(QAction* Sender);
    void menpseudosClick();
    void btncoupprecClick(Tag tag);
    void PaneljetonMouseMove(int X);
    void ImrougeClick();

    // The session ends (a signal, the display gone, the session manager): the leave of an
    // accepted close with no question asked and no box shown, then the window closes.
    void quitterSession();

    // The state of play, read-only.
    const Game& game() const { return game_; }
    // The other end of network play.
    Transport& partner() { return *partner_; }
    // The computer opponent and the analysis.
    const Opponent& opponent() const { return *opponent_; }
    // An item a person can choose now: enabled, in an enabled menu.
    bool choosable(const QAction* item) const;

  signals:
    // A cell of the table took a new code; the board has been asked to repaint it.
    void cellChanged(int c, int r, const QString& code);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildLayout();
    void buildMenu();
    void buildOpponentMenu();
    void nameControls();
    void radioPair(QAction* first, Tag firstTag, QAction* second, Tag secondTag,
                   void (Tpal::*handler)(QAction*));
    void onMenu(QAction* item, std::function<void()> command);
    void FormCreate();
    void placeOnScreen();
    bool FormCloseQuery();
    // The choices of single-station play remembered from the last run, and remembering them.
    void reprendreReglages();
    void retenirReglages();
    // The game shown to the clipboard as its columns' digits, and a game pasted from it set up.
    void copier();
    void coller();
    bool confirmerAbandon();
    // The column (1 to 7) under the offered token.
    int pointedColumn() const;

    Game game_;

    WindowOptions options_;
    std::unique_ptr<Dialogs> dialogs_;
    Pictures pictures_;

    bool sessionFinie_ = false;
    // A failed save of the settings is said once a run, not at every change.
    bool echecReglagesDit_ = false;
    std::unique_ptr<Dialogs> dialogsAvantFin_; // kept alive: a box may still be open on it

    // Built last, from the options.
    std::unique_ptr<Transport> partner_;
    // Built once the window's display follows the game.
    std::unique_ptr<Opponent> opponent_;
};

} // namespace aligno

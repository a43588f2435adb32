#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/dialogs.h"
#include "rules/game_state.h"
#include "rules/grille.h"
#include "window/gestion_rezo.h"
#include "game/held_commands.h"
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

class BoardView;
class Opponent;
class TokenPanel;
class PictureBox;

// The main window. Its controls are public, as the game's routines read and set them directly.
class Tpal : public QMainWindow {
    Q_OBJECT
  public:
    explicit Tpal(WindowOptions options, std::unique_ptr<Dialogs> dialogs = nullptr);
    ~Tpal() override;

    // Game state and cell table.
    GameState state;
    Grille grille;

    // Controls.
    BoardView* grilleVue = nullptr;
    PictureBox* Imrouge = nullptr;
    TokenPanel* Paneljeton = nullptr;
    PictureBox* imverte = nullptr;
    QPushButton* btncoupsuiv = nullptr;
    QPushButton* btncoupprec = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QStatusBar* StatusBar = nullptr;
    QAction* menbye = nullptr;
    PictureBox* imjetonR = nullptr;
    PictureBox* imvide = nullptr;
    PictureBox* imjetonV = nullptr;
    QLabel* labelnbjetonsV = nullptr;
    QMenu* menoptions = nullptr;
    QAction* menvertsdab = nullptr;
    QAction* menrougesdab = nullptr;
    PictureBox* iminiat1 = nullptr;
    QLabel* labelnbjetonsR = nullptr;
    QAction* menmonoposte = nullptr;
    QAction* menreseau = nullptr;
    QMenu* mencontexte = nullptr;
    QAction* mengo = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* pseudoV = nullptr;
    QLabel* pseudoR = nullptr;
    PictureBox* ImRougeGagn = nullptr;
    PictureBox* ImVertGagn = nullptr;
    QLabel* scoreV = nullptr;
    QLabel* scoreR = nullptr;
    QAction* N61 = nullptr;
    QAction* menpseudos = nullptr;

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

    // Helpers shared by the game's routines.
    Dialogs& dialogs() { return *dialogs_; }
    bool isSingleStation() const;
    bool isNetwork() const;
    // The colour the checked starter item names.
    Colour starter() const;
    void setCaption(QLabel* label, const QString& text);
    void initgrille();
    void pauseStep();

    // While a token falls and its move is recorded, nothing changes the game under it: a drop
    // or a history step is refused, the opponent's poll waits for its next tick, and a menu
    // command or a close request is held and runs once the fall and its bookkeeping are over.
    // The menus keep the states the phase gives them.
    class FallHold {
      public:
        explicit FallHold(Tpal& pal);
        ~FallHold();
        FallHold(const FallHold&) = delete;
        FallHold& operator=(const FallHold&) = delete;

      private:
        Tpal& pal_;
        HeldCommands::Hold hold_;
    };
    bool fallInProgress() const { return falls_ > 0; }
    // The menu commands and the close request, held while the window is busy.
    HeldCommands& heldCommands() { return held_; }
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
    QActionGroup* radioPair(QAction* first, Tag firstTag, QAction* second, Tag secondTag,
                            void (Tpal::*handler)(QAction*));
    void onMenu(QAction* item, std::function<void()> command);
    void rememberRadioItems();
    void FormCreate();
    bool FormCloseQuery();

    WindowOptions options_;
    std::unique_ptr<Dialogs> dialogs_;
    Pictures pictures_;
    int falls_ = 0;
    HeldCommands held_{this};
    // The radio groups, and their checked items when the current hold began.
    QActionGroup* modes_ = nullptr;
    QActionGroup* starters_ = nullptr;
    QAction* modeAtHold_ = nullptr;
    QAction* starterAtHold_ = nullptr;

    bool sessionFinie_ = false;
    std::unique_ptr<Dialogs> dialogsAvantFin_; // kept alive: a box may still be open on it

  public:
    // Network play and its polls; built last, from the options.
    NetworkPlay network;
    // The computer opponent and the analysis; built with the menu.
    std::unique_ptr<Opponent> opponent;
};

} // namespace aligno

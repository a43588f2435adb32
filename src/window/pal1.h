#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/dialogs.h"
#include "rules/game_state.h"
#include "rules/grille.h"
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
class PanelJeton;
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
    QStringList listeconnectes;

    // Controls.
    BoardView* grilleVue = nullptr;
    PictureBox* Imrouge = nullptr;
    PanelJeton* Paneljeton = nullptr;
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
    QTimer* TimerRezo = nullptr;
    QTimer* Timerjeurezo = nullptr;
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
    void btncoupprecClick(int tag);
    void PaneljetonMouseMove(int X);
    void ImrougeClick();
    void TimerRezoTimer();
    void TimerjeurezoTimer();

    // The session ends (a signal, the display gone, the session manager): the leave of an
    // accepted close with no question asked and no box shown, then the window closes.
    void quitterSession();

    // Helpers shared by the game's routines.
    Dialogs& dialogs() { return *dialogs_; }
    bool monoposte() const;
    bool reseau() const;
    void setCaption(QLabel* label, const QString& text);
    void initgrille();
    void pauseJeu();
    QString cheminConnectes() const;
    QString cheminJeu() const;

    // Which line of the players file is this copy's own: 0 none, 1 the first, 2 the second.
    std::uint8_t ligneInscrite = 0;

    // While a token falls and its move is recorded, the menus are out of reach and a close
    // request waits for the end of the fall.
    class FallHold {
      public:
        explicit FallHold(Tpal& pal);
        ~FallHold();
        FallHold(const FallHold&) = delete;
        FallHold& operator=(const FallHold&) = delete;

      private:
        Tpal& pal_;
    };
    bool chuteEnCours() const { return chutes_ > 0; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildLayout();
    void buildMenu();
    void FormCreate();
    bool FormCloseQuery();

    WindowOptions options_;
    std::unique_ptr<Dialogs> dialogs_;
    Pictures pictures_;
    int chutes_ = 0;
    bool fermetureDemandee_ = false;
    bool sessionFinie_ = false;
    std::unique_ptr<Dialogs> dialogsAvantFin_; // kept alive: a box may still be open on it
};

} // namespace aligno

#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <memory>

#include <array>

#include "game/game.h"
#include "platform/dialogs.h"
#include "platform/hold.h"
#include "platform/preferences.h"
#include "window/gestion_affichage.h"
#include "window/key_input.h"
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

class Accessibility;
class AnalysisView;
class BoardView;
class HelpWindow;
class ScaledLayout;
class Opponent;
class TokenPanel;
class PictureBox;
class NetworkFolder;
class Sounds;
class Statistics;
class StatisticsBox;

// Tells apart the two controls that share a handler: 0 for the first of each pair, 1 for the other.
namespace Tag {
enum Arrow { previousMove = 0, nextMove = 1 };    // btncoupprec, btncoupsuiv
enum Contexte { singleStation = 0, network = 1 }; // menmonoposte, menreseau
enum Starter { greenStarts = 0, redStarts = 1 };  // menvertsdab, menrougesdab
} // namespace Tag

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
    void btncoupprecClick(Tag::Arrow tag);
    void PaneljetonMouseMove(int X);
    void ImrougeClick();
    // A click on the board or the panel at X, in the panel's coordinates.
    void cliquerColonne(int X);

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
    // What may run now: nothing but paints and pointer moves while a token falls or a shared file
    // is awaited; the commands chosen meanwhile wait in it.
    Hold& hold() { return hold_; }
    const Hold& hold() const { return hold_; }
    // A token is falling on the board.
    bool falling() const;

  signals:
    // A move is on screen: its token has come to rest, or it was set up at once.
    void moveShown(const aligno::Move& move);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void buildLayout();
    void buildPanel(QWidget* client);
    void buildBoard(QWidget* client);
    void buildArrows(QWidget* client);
    void buildPlayerRows(QWidget* client);
    void buildMenu();
    void buildOpponentMenu();
    void nameControls();
    void radioPair(QAction* first, QAction* second, void (Tpal::*handler)(QAction*));
    void onMenu(QAction* item, std::function<void()> command);
    void FormCreate();
    void placeOnScreen();
    bool FormCloseQuery();
    // The choices of single-station play remembered from the last run, and remembering them.
    void resumeSettings();
    void rememberSettings();
    Preferences reglagesMontres() const;
    void rememberSize();
    const Preferences& settingsRead();
    void direMisDeCote(const QString& aside);
    void suivreDossierReseau();
    void retenirPseudoReseau();
    // The game shown to the clipboard as its columns' digits, and a game pasted from it set up.
    void copier();
    void coller();
    bool confirmerAbandon();
    void reculer();
    // The help, in a window of its own beside the game.
    void ouvrirAide();
    // Puts the offered token over a column (1 to 7).
    void pointer(int colonne);
    void utiliserClavier(bool auClavier);
    // A token is offered and no fall hides it.
    bool offert() const;
    // A move was applied: its token falls on the board, and what follows it is shown once it rests.
    void montrerCoup(const Move& move);
    void finChute();

    Game game_;
    Hold hold_{this};
    // The move whose token falls, and the hold it keeps while it falls.
    std::optional<Move> chute_;
    std::optional<Hold::Scope> chuteHold_;

    WindowOptions options_;
    std::unique_ptr<Dialogs> dialogs_;
    Pictures pictures_;
    KeyInput touches_;
    ScaledLayout* scaledLayout_ = nullptr;
    std::optional<Preferences> reglages_;
    HelpWindow* aide_ = nullptr;
    Accessibility* acces_ = nullptr; // a child of the window

    // The column under the offered token.
    int colonnePointee_ = 1;
    bool sessionFinie_ = false;
    // A failed save of the settings is said once a run, not at every change.
    bool echecReglagesDit_ = false;
    bool misDeCoteDit_ = false;
    // What the file was last given, and a change of the window not written yet.
    std::optional<Preferences> reglagesEnregistres_;
    bool reglagesAEnregistrer_ = false;
    std::unique_ptr<Dialogs> dialogsAvantFin_; // kept alive: a box may still be open on it

    // Built last, from the options.
    std::unique_ptr<Transport> partner_;
    // Built once the window's display follows the game.
    std::unique_ptr<Opponent> opponent_;

    Sounds* sons_ = nullptr; // a child of the window
    // The games counted for each opponent, and the box that shows them.
    void menstatistiquesClick();
    Statistics* statistiques_ = nullptr;       // a child of the window
    StatisticsBox* statistiquesBox_ = nullptr; // made when first opened
    // The folder network play shares, and the item that chooses another.
    std::unique_ptr<NetworkFolder> dossierReseau_;
    QAction* mendossierreseau_ = nullptr;
    QString pseudoReseau_; // the pseudo last used in network play, as remembered
};

} // namespace aligno

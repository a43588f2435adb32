#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/hold.h"
#include "rules/game_state.h"
#include "rules/grille.h"

namespace aligno {

// Single-station play or network play: the checked CONTEXTE item.
enum class Mode : std::uint8_t { singleStation, network };

// Who plays red in single-station play: a second person or the computer at one of four levels.
enum class Choice : std::uint8_t { deuxJoueurs, debutant, moyen, fort, parfait };

// What network play does for the game, at the moments the game's routines call for it.
class Partner {
  public:
    virtual ~Partner() = default;
    // Saves the history as the game file; on failure runs `undo`, tells why and returns false.
    virtual bool transmettre(const std::function<void()>& undo, const QString& intro) = 0;
    virtual void majtimerjeu() = 0;
    virtual void majpatientez() = 0;
    virtual void debutPartieSuivante() = 0;
    virtual void connecter() = 0;
    // Leaving network play through the menu: this copy's line leaves the players file.
    virtual void quitter() = 0;
    virtual bool attendFini() const = 0;
    virtual QStringList connectes() const = 0;
};

// Whether a command can be chosen now, and what NOUVELLE PARTIE says.
struct Commands {
    bool contexte = true;
    bool go = true;
    bool goCommencer = false; // "COMMENCER" rather than "NOUVELLE PARTIE"
    bool options = true;
    bool reseau = true;
    bool previous = false;
    bool next = false;
    bool operator==(const Commands&) const = default;
};

// The state of play: the game state record, the cell table, and what the window shows of them
// (the mode, the starter, the opponent, the pseudos, the scores, the counts, the panel's caption,
// the tokens offered, the commands that can be chosen). Every player acts through its operations:
// a click, a key, the computer, the network partner. The window draws it; nothing reads a control
// back to learn the game's state.
class Game : public QObject {
    Q_OBJECT
  public:
    // `pauseStep` waits one step of a fall, letting events run.
    explicit Game(std::function<void()> pauseStep);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameState state;
    Grille grille;

    void setPartner(Partner* partner) { partner_ = partner; }

    // What the controls show.
    Mode mode() const { return mode_; }
    bool isSingleStation() const { return mode_ == Mode::singleStation; }
    bool isNetwork() const { return mode_ == Mode::network; }
    Colour starter() const { return starter_; }
    Choice choice() const { return choice_; }
    // Red is the computer's: its token is never offered.
    bool computerPlaysRed() const { return choice_ != Choice::deuxJoueurs && isSingleStation(); }
    bool analysisShown() const { return analysisShown_; }
    // The name shown: on red, "Ordinateur" while the computer plays it.
    const QString& pseudo(Colour c) const;
    // The name the person gave, kept on red while the computer plays.
    const QString& pseudoSaisi(Colour c) const { return c == Colour::green ? pseudoV_ : pseudoR_; }
    bool pseudoBold(Colour c) const { return c == Colour::green ? pseudoVBold_ : pseudoRBold_; }
    int score(Colour c) const { return c == Colour::green ? scoreV_ : scoreR_; }
    int nbJetons(Colour c) const { return c == Colour::green ? nbjetonsV_ : nbjetonsR_; }
    const QString& caption() const { return caption_; }
    // The colour marker beside the panel's caption; noColour for none.
    Colour marker() const { return marker_; }
    // The token of that colour is offered for a drop.
    bool offered(Colour c) const { return c == Colour::green ? offreV_ : offreR_; }
    const Commands& commands() const { return commands_; }
    // The cell (column 1..7, row 1..6) of the move that led to the position shown, when the player
    // at the other end made it: the computer in single-station play, the partner in network play.
    // None in two-player single-station play, where both players watched the move.
    std::optional<QPoint> lastMove() const;

    void setPseudo(Colour c, const QString& text);
    void setPseudoBold(Colour c, bool bold);
    void setCaption(const QString& text);
    void setMarker(Colour c);
    void setCommands(const Commands& commands);
    void setMode(Mode m);

    // The operations a person's commands start.
    // NOUVELLE PARTIE; `abandonner` asks whether the game in play is given up.
    void mengo(const std::function<bool()>& abandonner = {});
    void choisirPremier(Colour starter);
    void choisirContexte(Mode m);
    void choisirAdversaire(Choice c);
    void setAnalysisShown(bool shown);
    // One step back or forward in the history.
    void parcourir(bool suivant);
    // Drops the token to move in `colonne` (1 to 7): a click, a key, the computer.
    void jouer(int colonne);
    // Sets up the game of these columns, legal ones, as if a new game were started now and they
    // were played, without the falls; `abandonner` asks whether a game in play is given up. False
    // when nothing was set up.
    bool rejouer(const std::vector<int>& colonnes, const std::function<bool()>& abandonner = {});

    // The game's routines.
    void affichercontexte(Phase phase);
    void afficherjetons();
    void majboutons();
    void affichernbjetons();
    void initgrille();
    void pauseStep();
    // The fall of a local drop and its recording; false when the move could not be recorded and
    // was taken back.
    bool chutejeton(std::uint8_t column);
    // Puts history entry n back onto the cell table.
    void affichercoup(std::uint8_t n);
    // One step of a fall down `column`, from row 2 to the bottom row, pausing after each step.
    void fallDown(int column);
    void testfinpartie();
    void afficherresultat(Outcome code);

    // While a token falls and its move is recorded, or a shared file is awaited, nothing changes
    // the game under it: the hold says what may run.
    Hold& hold() { return hold_; }
    bool fallInProgress() const { return hold_.falling(); }
    bool busy() const { return hold_.busy(); }

  signals:
    // Something the controls show has changed.
    void changed();
    // A cell of the table took a new code.
    void cellChanged(int c, int r, const QString& code);
    // The state is on screen: the computer and the analysis catch up with the position shown.
    void shown();
    // A change of mode: the computer's search and the analysis stop.
    void opponentReset();

  private:
    void resetChoice();

    std::function<void()> pauseStep_;
    Partner* partner_ = nullptr;
    bool sansPause_ = false;
    Hold hold_{this};

    Mode mode_ = Mode::singleStation;
    Colour starter_ = Colour::green;
    Choice choice_ = Choice::deuxJoueurs;
    bool analysisShown_ = false;
    QString pseudoV_, pseudoR_;
    bool pseudoVBold_ = false, pseudoRBold_ = false;
    int scoreV_ = 0, scoreR_ = 0;
    int nbjetonsV_ = 21, nbjetonsR_ = 21;
    QString caption_;
    Colour marker_ = Colour::noColour;
    bool offreV_ = false, offreR_ = false;
    Commands commands_;
};

} // namespace aligno

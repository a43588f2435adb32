#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/partner_news.h"
#include "rules/game_state.h"
#include "rules/grille.h"

namespace aligno {

// Single-station play or network play: the checked CONTEXTE item.
enum class Mode : std::uint8_t { singleStation, network };

// Who plays red in single-station play, the opponent: a second person or the computer at one of
// four levels.
enum class Adversaire : std::uint8_t { deuxJoueurs, debutant, moyen, fort, parfait };

// Who made a move: the person at this window (a click, a key), the computer, or the partner at
// the other end of network play.
enum class PlayedBy : std::uint8_t { person, computer, partner };

// One move as it was applied: where its token came to rest, whose it was, who made it, and the
// outcome when it ended the game.
struct Move {
    int column = 0; // 1..7
    int row = 0;    // 1..6, from the top
    Colour colour = Colour::noColour;
    PlayedBy by = PlayedBy::person;
    std::optional<Outcome> outcome;
    // The game counted for the scores when the move was made: not one set up from the clipboard.
    bool counted = false;
    // One of the moves of a game set up at once (from the clipboard): shown without a fall.
    bool setUp = false;
};

// One step through the history: the position now shown, and the outcome it shows when it is the
// end of a game.
struct Step {
    std::uint8_t poscoup = 0;
    std::optional<Outcome> outcome;
};

// What the game needs from the other end of network play, however it is reached. The transport
// tells the game of a pairing (apparier), a move (jouer, played by the partner), a departure or a
// fault (choisirContexte back to single-station play) through the game's own operations.
class Transport {
  public:
    virtual ~Transport() = default;
    // Network play was chosen: looks for a partner.
    virtual void connecter() = 0;
    // Network play is left through the menu: the partner is told that this copy has gone.
    virtual void quitter() = 0;
    // The window closes: the partner is told that this copy has gone.
    virtual void deconnecter() = 0;
    // Nothing more is awaited from the partner; with `sessionEnds`, what is still sent goes
    // without letting events run.
    virtual void stop(bool sessionEnds = false) = 0;
    // Sends the game so far. On failure runs `undo`, shows `intro` (what it means for the player)
    // with the reason, and returns false.
    virtual bool transmettre(const std::vector<std::string>& listejeu, const std::function<void()>& undo,
                             const QString& intro) = 0;
    // The phase or the colour to move has changed: the partner's moves are awaited while it is to
    // move, its departure watched otherwise.
    virtual void majtimerjeu() = 0;
    // The next game starts with this copy to move first.
    virtual void debutPartieSuivante() = 0;
    // This copy's first move of a game waits until the partner has seen the end of the last one.
    virtual bool attendFini() const = 0;
    // The two players' pseudos as the pairing knows them, green first; fewer when it knows fewer.
    virtual QStringList connectes() const = 0;
};

// What the panel above the board says: the display writes it out, with the pseudo of `who` where
// the text names a player.
struct Caption {
    enum class Says : std::uint8_t {
        nothing,
        starts,          // who starts the next game
        wins,            // who won
        draw,            // a draw
        pleaseWait,      // the other player, the computer or the partner, is to move
        awaitingPartner, // waiting for a partner
        forwardOrBack,   // the computer is to move at a later position than the one shown
        forward,         // the same, at the first move
    };
    Says says = Says::nothing;
    Colour who = Colour::noColour;
    bool operator==(const Caption&) const = default;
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
// the tokens offered, the commands that can be chosen). It is their only writer: every player
// acts through its operations, a click, a key, the computer, the network partner. The window draws
// it; nothing reads a control back to learn the game's state.
class Game : public QObject {
    Q_OBJECT
  public:
    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    const GameState& state() const { return state_; }
    const Grille& grille() const { return grille_; }

    void setTransport(Transport* transport) { transport_ = transport; }

    // What the controls show.
    Mode mode() const { return mode_; }
    bool isSingleStation() const { return mode_ == Mode::singleStation; }
    bool isNetwork() const { return mode_ == Mode::network; }
    Colour starter() const { return starter_; }
    Adversaire adversaire() const { return adversaire_; }
    // Red is the computer's: its token is never offered.
    bool computerPlaysRed() const { return adversaire_ != Adversaire::deuxJoueurs && isSingleStation(); }
    bool analysisShown() const { return analysisShown_; }
    // The name shown: on red, "Ordinateur" while the computer plays it.
    QString pseudo(Colour c) const;
    // The name the person gave, kept on red while the computer plays.
    const QString& pseudoSaisi(Colour c) const { return c == Colour::green ? pseudoV_ : pseudoR_; }
    bool pseudoBold(Colour c) const { return c == Colour::green ? pseudoVBold_ : pseudoRBold_; }
    int score(Colour c) const { return c == Colour::green ? scoreV_ : scoreR_; }
    int nbJetons(Colour c) const { return c == Colour::green ? nbjetonsV_ : nbjetonsR_; }
    // While the computer is to move, the panel says so; else what the game's routines last set.
    Caption caption() const;
    // The colour marker beside the panel's caption; noColour for none.
    Colour marker() const { return marker_; }
    // The token of that colour is offered for a drop.
    bool offered(Colour c) const { return c == Colour::green ? offreV_ : offreR_; }
    const Commands& commands() const { return commands_; }
    // What network play knows of the partner, for the status line.
    const PartnerNews& partnerNews() const { return partnerNews_; }
    // The cell (column 1..7, row 1..6) of the move that led to the position shown, when the player
    // at the other end made it: the computer in single-station play, the partner in network play.
    // None in two-player single-station play, where both players watched the move.
    std::optional<QPoint> lastMove() const;

    void setPseudo(Colour c, const QString& text);
    void setPseudoBold(Colour c, bool bold);
    void setCaption(Caption caption);
    void setMarker(Colour c);
    void setPartnerNews(const PartnerNews& news);
    void setCommands(const Commands& commands);
    void setMode(Mode m);

    // The window opens: single-station play, no game, green to move, an empty board.
    void demarrer();
    // The operations a person's commands start.
    // NOUVELLE PARTIE; `abandonner` asks whether the game in play is given up.
    void mengo(const std::function<bool()>& abandonner = {});
    void choisirPremier(Colour starter);
    void choisirContexte(Mode m);
    void choisirAdversaire(Adversaire c);
    void setAnalysisShown(bool shown);
    // One step back or forward in the history.
    void parcourir(bool suivant);
    // The one entry of every move, applied at once: puts the token to move in the lowest free cell
    // of `colonne` (1 to 7), records and counts the move, passes the turn, checks for the end of
    // the game and tells `moved`. A move of this copy is sent to the partner in network play; the
    // partner's own is not sent back, and is played from the latest position.
    void jouer(int colonne, PlayedBy by = PlayedBy::person);
    // Sets up the game of these columns, legal ones, as if a new game were started now and they
    // were played, each move told as set up; `abandonner` asks whether a game in play is given up. False
    // when nothing was set up.
    bool rejouer(const std::vector<int>& colonnes, const std::function<bool()>& abandonner = {});

    // What network play tells the game.
    // Paired with a partner, playing `macouleur`: the first game starts.
    void apparier(Colour macouleur);
    // The game file was emptied for the next game: so is the history.
    void viderListejeu();
    // The partner's final move was received: the history ends with "fini", as the game file does.
    void ajouterFini();

    // The game's routines.
    void affichercontexte(Phase phase);
    void afficherjetons();
    void majboutons();
    void majpatientez();
    void affichernbjetons();
    void initgrille();
    // Puts history entry n back onto the cell table.
    void affichercoup(std::uint8_t n);
    // The end of the game, when the position shown is one: the outcome, else noOutcome.
    Outcome testfinpartie();
    void afficherresultat(Outcome code);
    // A game is in play, with a move or more, that counts: leaving it now abandons it.
    bool abandonCounts() const;

  signals:
    // Something the controls show has changed: the tokens offered, the marker, the captions, the
    // pseudos, the counts, the scores, the commands. Once for an operation, and before the wait of
    // a move sent to the partner.
    void controlsChanged();
    // A cell of the table took a new code.
    void cellChanged(int c, int r, const QString& code);
    // A move was applied: recorded, counted, the turn passed, the end checked. The only news of a
    // game's end.
    void moved(const aligno::Move& move);
    // A step back or forward through the history.
    void stepped(const aligno::Step& step);
    // A game went into play.
    void gameStarted();
    // A game in play that counts was left without an outcome; told before anything changes.
    void gameAbandoned();
    // The position shown, or who is to move in it, has changed and is on screen: the computer, the
    // analysis and the last move's mark catch up with it.
    void positionShown();
    // A change of mode: the computer's search and the analysis stop.
    void opponentReset();

  private:
    // The changes of the controls made while it lives are told once, when the outermost ends.
    class Batch {
      public:
        explicit Batch(Game& game) : game_(game) { ++game_.batches_; }
        ~Batch() {
            if (--game_.batches_ == 0) game_.flush();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        Game& game_;
    };
    void touch();
    void touchPosition();
    // Tells now what has changed, before a wait lets events run.
    void flush();
    void resetAdversaire();
    void abandon();
    // The drop: the token comes to rest in the lowest free cell; false when the move could not be
    // recorded and was taken back.
    bool chutejeton(std::uint8_t column, PlayedBy by);
    void passerLaMain();

    Transport* transport_ = nullptr;
    bool setUp_ = false;
    int batches_ = 0;
    bool controlsDirty_ = false;
    bool positionDirty_ = false;

    GameState state_;
    Grille grille_;
    Mode mode_ = Mode::singleStation;
    Colour starter_ = Colour::green;
    Adversaire adversaire_ = Adversaire::deuxJoueurs;
    bool analysisShown_ = false;
    QString pseudoV_, pseudoR_;
    bool pseudoVBold_ = false, pseudoRBold_ = false;
    int scoreV_ = 0, scoreR_ = 0;
    int nbjetonsV_ = 21, nbjetonsR_ = 21;
    Caption caption_;
    PartnerNews partnerNews_;
    Colour marker_ = Colour::noColour;
    bool offreV_ = false, offreR_ = false;
    Commands commands_;
};

} // namespace aligno

Q_DECLARE_METATYPE(aligno::Move)
Q_DECLARE_METATYPE(aligno::Step)

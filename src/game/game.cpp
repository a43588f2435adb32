/*
 * Carries one game of play across three pieces of state that must agree: the history of boards in
 * state_.listejeu, the position shown (poscoup) and the cell table grille_. A move enters through
 * jouer, falls and is recorded in chutejeton, goes to the network partner if it was made here,
 * then the turn passes and testfinpartie looks for an end. Stepping through the history puts an
 * older entry back on the board and runs the same end test. Changes only raise flags through touch
 * and touchPosition; flush turns them into signals, when the outermost Batch ends or earlier where
 * the transport is about to be called.
 */
#include "game/game.h"

#include <QCoreApplication>
#include <utility>

#include "rules/gestion_jeu.h"
#include "rules/history.h"

namespace aligno {

namespace {

// Cuts entry `i` to ten characters; an index past the list gives an empty string.
QString pseudoLine(const QStringList& liste, qsizetype i) {
    return i < liste.size() ? liste.at(i).left(10) : QString();
}

// Tells whether the value really changed, so that setting a field to what it already holds raises
// no flag and emits nothing.
template <typename T> bool assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

Game::Game() {
    grille_.onCellChanged = [this](int c, int r) {
        emit cellChanged(c, r, QString::fromStdString(grille_.cell(c, r)));
    };
}

// The hook holds `this`: it is cleared so that no cell change can emit from an object being
// destroyed.
Game::~Game() {
    grille_.onCellChanged = nullptr;
}

// Outside a Batch the signal leaves at once; inside one the flag waits for the outermost to end.
void Game::touch() {
    controlsDirty_ = true;
    if (batches_ == 0) flush();
}

void Game::touchPosition() {
    positionDirty_ = true;
    if (batches_ == 0) flush();
}

// Each flag is lowered before its signal is emitted, so a slot that changes the game again raises
// it anew and its change is not lost.
void Game::flush() {
    if (std::exchange(controlsDirty_, false)) emit controlsChanged();
    if (std::exchange(positionDirty_, false)) emit positionShown();
}

QString Game::pseudo(Colour c) const {
    return c == Colour::red && computerPlaysRed() ? QCoreApplication::translate("Aligno", "Ordinateur")
                                                  : pseudoSaisi(c);
}

void Game::setPseudo(Colour c, const QString& text) {
    if (assign(c == Colour::green ? pseudoV_ : pseudoR_, text)) touch();
}

void Game::setPseudoBold(Colour c, bool bold) {
    if (assign(c == Colour::green ? pseudoVBold_ : pseudoRBold_, bold)) touch();
}

void Game::setCaption(Caption caption) {
    if (assign(caption_, caption)) touch();
}

Caption Game::caption() const {
    const GameState& s = state_;
    if (!computerPlaysRed() || s.etat != Phase::inPlay || s.joueur != Colour::red) return caption_;
    // The computer plays only the latest position: at an earlier one, the player is told where to go.
    if (s.poscoup == nbcoups(s)) return {Caption::Says::pleaseWait};
    // With five moves recorded and red to move, position 3 says forwardOrBack and position 1 says
    // forward, since majboutons allows a step back only above 1.
    return {s.poscoup > 1 ? Caption::Says::forwardOrBack : Caption::Says::forward};
}

void Game::setPartnerNews(const PartnerNews& news) {
    if (assign(partnerNews_, news)) touch();
}

void Game::setMarker(Colour c) {
    if (assign(marker_, c)) touch();
}

void Game::setCommands(const Commands& commands) {
    if (assign(commands_, commands)) touch();
}

void Game::setMode(Mode m) {
    if (assign(mode_, m)) touch();
}

void Game::initgrille() {
    newBoard(grille_);
    affichernbjetons();
}

void Game::demarrer() {
    const Batch batch(*this);
    state_.listejeu.clear();
    setMode(Mode::singleStation);
    state_.etat = Phase::noGame;
    // Set before affichercontexte, which takes the marker and the caption from the colour to move.
    state_.joueur = Colour::green;
    affichercontexte(Phase::noGame);
    initgrille();
}

// The colour is known before mengo starts the game, because afficherjetons compares it with the
// colour to move to decide what is offered.
void Game::apparier(Colour macouleur) {
    state_.macouleur = macouleur;
    mengo();
}

void Game::viderListejeu() {
    state_.listejeu.clear();
}

void Game::ajouterFini() {
    state_.listejeu.push_back(fini);
}

// One call moves to the next phase: noGame to inPlay, inPlay to noGame, gameOver to noGame on a
// single station but straight to inPlay in network play. When `abandonner` returns false the game
// stays in play; without a callback it is given up unasked.
void Game::mengo(const std::function<bool()>& abandonner) {
    const Batch batch(*this);
    state_.gagnant = LineString::none;
    switch (state_.etat) {
    case Phase::noGame:
        state_.etat = Phase::inPlay;
        initchaines(state_, isSingleStation());
        initgrille();
        affichercontexte(Phase::inPlay);
        state_.comptescore = true;
        emit gameStarted();
        break;
    case Phase::inPlay:
        if (abandonner && !abandonner()) return;
        // Comes before the phase changes: abandonCounts is true only while the phase is still
        // inPlay.
        abandon();
        state_.etat = Phase::noGame;
        // The colour to move starts the next game: the starter items name it.
        if (assign(starter_, state_.joueur)) touch();
        initgrille();
        affichercontexte(Phase::noGame);
        break;
    case Phase::gameOver:
        // Starters alternate after a finished game: if green began the last one, red begins the
        // next.
        starter_ = other(starter_);
        touch();
        state_.joueur = starter_;
        if (isNetwork()) {
            affichercontexte(Phase::noGame);
            state_.etat = Phase::inPlay;
            initchaines(state_, isSingleStation());
            if (transport_ && state_.macouleur == state_.joueur) {
                // The Batch would hold the news until this function returns, so the new starter is
                // told before the transport is called.
                flush();
                transport_->debutPartieSuivante();
            }
            if (transport_) transport_->majtimerjeu();
            state_.comptescore = true;
            emit gameStarted();
            // This caption survives the affichercontexte below, which in network play leaves
            // caption_ alone when the phase is inPlay.
            if (transport_) majpatientez();
        } else {
            state_.etat = Phase::noGame;
        }
        initgrille();
        affichercontexte(state_.etat);
        break;
    default:
        break;
    }
}

void Game::choisirPremier(Colour starter) {
    const Batch batch(*this);
    if (assign(starter_, starter)) touch();
    state_.joueur = starter;
    affichercontexte(Phase::noGame);
}

void Game::resetAdversaire() {
    adversaire_ = Adversaire::deuxJoueurs;
    touch();
    setAnalysisShown(false);
    emit opponentReset();
}

bool Game::abandonCounts() const {
    return state_.etat == Phase::inPlay && state_.comptescore && nbcoups(state_) > 0;
}

void Game::abandon() {
    if (abandonCounts()) emit gameAbandoned();
}

void Game::choisirContexte(Mode m) {
    const Batch batch(*this);
    // First of all, while the phase, the score flag and the history still describe the game being
    // left: they decide whether it counts as abandoned.
    abandon();
    // The item a person chose is checked at once, as a radio item checks itself.
    setMode(m);
    resetAdversaire();
    flush();
    if (transport_) transport_->quitter();
    setPseudo(Colour::green, QString());
    setPseudo(Colour::red, QString());
    scoreV_ = 0;
    scoreR_ = 0;
    if (m == Mode::network) starter_ = Colour::green;
    touch();
    state_.joueur = starter_;
    state_.etat = Phase::noGame;
    affichercontexte(Phase::noGame);
    initchaines(state_, isSingleStation());
    state_.listejeu.clear();
    initgrille();
    // Copied after affichercontexte(Phase::noGame), which enables the options: network play turns
    // them off again, and an earlier copy would undo what that call set.
    Commands c = commands_;
    if (m == Mode::singleStation) {
        c.reseau = true;
        setCommands(c);
    } else {
        c.options = false;
        setCommands(c);
        flush();
        if (transport_) transport_->connecter();
    }
}

void Game::choisirAdversaire(Adversaire c) {
    const Batch batch(*this);
    // Another opponent, another match.
    if (assign(adversaire_, c)) {
        scoreV_ = 0;
        scoreR_ = 0;
        touch();
    }
    // Run even for the same opponent; it works out the offer again, so that red's token is
    // withdrawn when the computer takes red and can be offered again when a person does.
    affichercontexte(state_.etat);
}

// positionShown is raised although the board is the same, so that an analysis just switched on
// takes up the current position.
void Game::setAnalysisShown(bool shown) {
    if (!assign(analysisShown_, shown)) return;
    touch();
    touchPosition();
}

void Game::parcourir(bool suivant) {
    const Batch batch(*this);
    if (!suivant) {
        if (state_.poscoup > 0) --state_.poscoup;
    } else {
        if (state_.poscoup < nbcoups(state_)) ++state_.poscoup;
    }
    // Entry n is the board after move n + 1: position 3 shows entry 2.
    affichercoup(static_cast<std::uint8_t>(state_.poscoup - 1));
    // The counts are those of the board shown, not of the latest drop.
    affichernbjetons();
    // On a single station the player to move belongs to the position shown. In network play the
    // turn stays that of the latest position, the only one from which afficherjetons offers a
    // token.
    if (isSingleStation()) changerjoueur(state_);
    majchaines(state_, grille_);
    const Outcome outcome = testfinpartie();
    afficherjetons();
    majboutons();
    Step step{state_.poscoup, {}};
    if (outcome != Outcome::noOutcome) step.outcome = outcome;
    emit stepped(step);
}

void Game::jouer(int colonne, PlayedBy by) {
    const Batch batch(*this);
    if (by == PlayedBy::partner) {
        // The partner played from the latest position, whichever this copy shows.
        const std::uint8_t n = nbcoups(state_);
        if (n >= 1) affichercoup(static_cast<std::uint8_t>(n - 1));
    } else {
        state_.colonnejouee = static_cast<std::uint8_t>(colonne);
    }
    // Row 1 is the last cell of a column to fill, so a space there means that there is room. A
    // full column or one outside the board is ignored and `moved` is not emitted.
    if (colonne >= 1 && colonne <= Grille::ColCount - 2 && grille_.cell(colonne, 1) == " ")
        chutejeton(static_cast<std::uint8_t>(colonne), by);
    majboutons();
}

// Calls mengo once or twice: from a game in play or over the first call returns to noGame, and the
// last one starts the new game. Network play is refused outright.
bool Game::rejouer(const std::vector<int>& colonnes, const std::function<bool()>& abandonner) {
    if (!isSingleStation()) return false;
    if (state_.etat == Phase::inPlay) {
        mengo(abandonner);
        // Any phase but noGame here means that the player kept the game in play.
        if (state_.etat != Phase::noGame) return false;
    } else if (state_.etat == Phase::gameOver) {
        mengo();
    }
    // Sets comptescore to true, which is why the flag is cleared after this call and not before.
    mengo();
    // A position set up is not a game played: it never scores.
    state_.comptescore = false;
    setUp_ = true;
    for (int colonne : colonnes)
        jouer(colonne);
    setUp_ = false;
    return true;
}

std::optional<QPoint> Game::lastMove() const {
    const GameState& s = state_;
    const std::size_t p = s.poscoup;
    if (s.etat == Phase::noGame || p == 0 || p > s.listejeu.size()) return std::nullopt;
    // The token is found by comparing the board shown with the one before it: position 3 compares
    // entries 1 and 2, and position 1 compares entry 0 with an empty board.
    const std::optional<NewToken> t =
        newToken(p >= 2 ? s.listejeu[p - 2] : emptySnapshot(), s.listejeu[p - 1]);
    if (!t) return std::nullopt;
    const Colour mover = t->code == tokenCode(Colour::green) ? Colour::green : Colour::red;
    const bool autre = isNetwork() ? mover != s.macouleur : computerPlaysRed() && mover == Colour::red;
    if (!autre) return std::nullopt;
    return QPoint(t->column, t->row);
}

// `phase` chooses the commands, the marker and the caption, and may differ from state_.etat, as
// when mengo passes through noGame between two network games. The tokens offered follow
// state_.etat, so a caller that wants them to match sets it first. A command that a branch does
// not name keeps its value: after a game's end, previous and next still work.
void Game::affichercontexte(Phase phase) {
    marker_ = Colour::noColour;
    Commands c = commands_;
    switch (phase) {
    case Phase::noGame:
        c.contexte = true;
        c.goCommencer = true;
        c.go = true;
        c.options = true;
        if (state_.joueur == Colour::green || state_.joueur == Colour::red) {
            marker_ = state_.joueur;
            caption_ = {Caption::Says::starts, state_.joueur};
        }
        c.previous = false;
        c.next = false;
        break;
    case Phase::inPlay:
        c.contexte = false;
        c.goCommencer = false;
        if (isSingleStation()) {
            c.go = true;
            caption_ = {};
        } else {
            c.go = false;
            // A players file changed from outside may hold fewer than two lines: the missing
            // pseudo is shown empty.
            const QStringList connectes = transport_ ? transport_->connectes() : QStringList();
            pseudoV_ = pseudoLine(connectes, 0);
            pseudoR_ = pseudoLine(connectes, 1);
        }
        c.options = false;
        break;
    case Phase::gameOver:
        c.go = true;
        c.contexte = true;
        c.goCommencer = false;
        break;
    default:
        break;
    }
    commands_ = c;
    touch();
    afficherjetons();
}

// On a single station a token is offered at any position of a game in play, and dropping it there
// replaces the moves that followed. In network play it must be this copy's turn, at the latest
// position, with no end of game still to be seen by the partner.
void Game::afficherjetons() {
    const GameState& s = state_;
    const bool aJour = nbcoups(s) == s.poscoup;
    const bool attendFini = transport_ && transport_->attendFini();
    const auto offert = [&](Colour couleur) {
        return s.etat == Phase::inPlay && s.joueur == couleur &&
               (isSingleStation() || (isNetwork() && s.macouleur == couleur && aJour && !attendFini));
    };
    offreV_ = offert(Colour::green);
    offreR_ = offert(Colour::red) && !computerPlaysRed();
    touch();
    touchPosition();
}

// With five moves recorded, position 1 allows only next, position 5 only previous, and position 3
// both.
void Game::majboutons() {
    Commands c = commands_;
    c.previous = state_.poscoup > 1;
    c.next = state_.poscoup < nbcoups(state_);
    setCommands(c);
}

void Game::majpatientez() {
    const bool attend = state_.joueur != state_.macouleur || (transport_ && transport_->attendFini());
    setCaption({attend ? Caption::Says::pleaseWait : Caption::Says::nothing});
}

void Game::affichernbjetons() {
    nbjetonsV_ = compterjetons(grille_, Colour::green);
    nbjetonsR_ = compterjetons(grille_, Colour::red);
    touch();
}

bool Game::chutejeton(std::uint8_t column, PlayedBy by) {
    GameState& s = state_;
    const bool distant = by == PlayedBy::partner;
    // The single | matters: || would skip the second exchange when green was offered and leave
    // red's offer up. Both stay down until afficherjetons runs again, so no second token is on
    // offer while a move is being sent.
    if (std::exchange(offreV_, false) | std::exchange(offreR_, false)) touch();
    const Colour couleur = s.joueur;
    // Row 1 is the top, already found free by jouer. The token sinks while the cell below holds a
    // space: with rows 5 and 6 taken it rests on row 4.
    int ligne = 1;
    while (ligne < Grille::RowCount - 2 && grille_.cell(column, ligne + 1) == " ")
        ++ligne;
    grille_.setCell(column, ligne, std::string(1, tokenCode(couleur)));
    // Before the entry is recorded, since what goes into the history is s.lignes and it must
    // include the new token.
    majchaines(s, grille_);
    // The move is played from the position shown, the partner's from the latest one: the entries
    // that followed that position, of a game left or a game over, leave the history.
    const auto depuis = static_cast<std::uint8_t>(distant ? nbcoups(s) : s.poscoup);
    s.listejeu.push_back(s.lignes);
    // With six moves recorded and position 3 shown, a local drop removes the old moves 4 to 6 and
    // the new entry becomes move 4.
    dropFollowingEntries(s.listejeu, static_cast<std::uint8_t>(depuis + 1));
    // A move that cannot reach the other copy is taken back, and the same player may drop again.
    const auto undo = [&] {
        takeBackMove(s.listejeu, grille_, column);
        majchaines(s, grille_);
    };
    if (!distant && isNetwork() && transport_) {
        flush();
        if (!transport_->transmettre(
                s.listejeu, undo,
                QCoreApplication::translate("Aligno", "Le coup n'a pas pu être transmis : il est annulé, "
                                                      "vous pouvez le jouer de nouveau."))) {
            majboutons();
            afficherjetons();
            return false;
        }
    }
    // The position, the counts and the turn advance only once the sending has succeeded, so `undo`
    // has just the history, the board and the chains to put right.
    s.poscoup = static_cast<std::uint8_t>(depuis + 1);
    const std::uint8_t P = s.poscoup;
    // The mover made move P: the colour that made the first move has one more when P is odd.
    const Colour premier = moverOf(P, s.joueur);
    // At P = 5 with green first, green has 5 / 2 + 1 = 3 moves and red 2; at P = 6 both have 3.
    // This runs before passerLaMain, while s.joueur is still the mover.
    const auto coups = [&](Colour c) {
        return static_cast<std::uint8_t>(P / 2 + (P % 2 == 1 && c == premier));
    };
    s.nbcoupsV = coups(Colour::green);
    s.nbcoupsR = coups(Colour::red);
    affichernbjetons();
    majboutons();
    Move move{column, ligne, couleur, by, {}, s.comptescore, setUp_};
    // The partner's move is seen to end the game before the turn passes: after its final move the
    // partner stays the colour to move.
    Outcome outcome = Outcome::noOutcome;
    if (distant) {
        afficherjetons();
        outcome = testfinpartie();
    }
    if (!distant || s.etat != Phase::gameOver) passerLaMain();
    // Tested after the turn has passed, so that the result's caption replaces the waiting one that
    // passerLaMain sets in network play.
    if (!distant) outcome = testfinpartie();
    afficherjetons();
    if (outcome != Outcome::noOutcome) move.outcome = outcome;
    emit moved(move);
    return true;
}

// The turn changes first: majpatientez reads the new colour to move to choose its caption.
void Game::passerLaMain() {
    changerjoueur(state_);
    if (!transport_) return;
    if (isNetwork()) majpatientez();
    transport_->majtimerjeu();
}

// Rewrites the cells only: the chains, the counts and poscoup are the caller's to update, as
// parcourir does. An index past the history leaves the board as it is.
void Game::affichercoup(std::uint8_t n) {
    if (n >= state_.listejeu.size()) return;
    // A copy, because setCell can emit cellChanged inside the loop, and a slot that changed
    // listejeu would leave a reference dangling.
    const std::string entree = state_.listejeu[n];
    for (int c = 0; c < Grille::ColCount; ++c)
        for (int r = 0; r < Grille::RowCount; ++r) {
            const std::size_t i = cellIndex(c, r);
            grille_.setCell(c, r, i < entree.size() ? entree.substr(i, 1) : std::string());
        }
}

Outcome Game::testfinpartie() {
    const Outcome outcome = testgagnant(state_);
    if (outcome == Outcome::noOutcome) return outcome;
    state_.etat = Phase::gameOver;
    // Clears the marker, so it must precede afficherresultat, which sets the winner's.
    affichercontexte(Phase::gameOver);
    if (transport_) transport_->majtimerjeu();
    afficherresultat(outcome);
    // Cleared after afficherresultat has read it: stepping back and returning to the final
    // position finds the same end again, which must not score twice.
    state_.comptescore = false;
    return outcome;
}

void Game::afficherresultat(Outcome code) {
    GameState& s = state_;
    if (code == Outcome::draw) {
        caption_ = {Caption::Says::draw};
    } else if (const std::string* S = lineString(s, s.gagnant)) {
        for (int c = 0; c < Grille::ColCount; ++c)
            for (int r = 0; r < Grille::RowCount; ++r) {
                // positionIn counts from 1 and substr from 0, so position 1 reads character 0. A
                // cell whose position lies past the string gets an empty code.
                const auto p = static_cast<std::size_t>(positionIn(s.gagnant, c, r));
                grille_.setCell(c, r, p <= S->size() ? S->substr(p - 1, 1) : std::string());
            }
        // Winning tokens have a code of their own for each colour. Four green ones in a row name
        // green; anything else is taken as red, so the string must be that of a won game.
        const Colour gagnant = S->find(std::string(4, winningCode(Colour::green))) != std::string::npos
                                   ? Colour::green
                                   : Colour::red;
        caption_ = {Caption::Says::wins, gagnant};
        marker_ = gagnant;
        // The conditional yields the member itself, so ++ raises the winner's score in place. A
        // game set up by rejouer does not count here.
        if (s.comptescore) ++(gagnant == Colour::green ? scoreV_ : scoreR_);
    }
    offreV_ = false;
    offreR_ = false;
    touch();
}

} // namespace aligno

#include "game/game.h"

#include <utility>

#include "rules/gestion_jeu.h"
#include "rules/history.h"

namespace aligno {

namespace {

const QString fourteenBlanks = QStringLiteral("              ");
// At an earlier position where the computer is to move, which it plays only at the latest one.
const QString avancezOuReculez = QStringLiteral("Avancez avec > ou reculez avec <");
const QString avancez = QStringLiteral("Avancez avec >");

QString pseudoLine(const QStringList& liste, qsizetype i) {
    return i < liste.size() ? liste.at(i).left(10) : QString();
}

template <typename T> bool assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

} // namespace

Game::Game(std::function<void()> pauseStep) : pauseStep_(std::move(pauseStep)) {
    grille.onCellChanged = [this](int c, int r) {
        emit cellChanged(c, r, QString::fromStdString(grille.cell(c, r)));
    };
}

Game::~Game() {
    grille.onCellChanged = nullptr;
}

const QString& Game::pseudo(Colour c) const {
    static const QString ordinateur = tr("Ordinateur");
    return c == Colour::red && computerPlaysRed() ? ordinateur : pseudoSaisi(c);
}

void Game::setPseudo(Colour c, const QString& text) {
    if (assign(c == Colour::green ? pseudoV_ : pseudoR_, text)) emit changed();
}

void Game::setPseudoBold(Colour c, bool bold) {
    if (assign(c == Colour::green ? pseudoVBold_ : pseudoRBold_, bold)) emit changed();
}

void Game::setCaption(const QString& text) {
    if (assign(caption_, text)) emit changed();
}

void Game::setMarker(Colour c) {
    if (assign(marker_, c)) emit changed();
}

void Game::setCommands(const Commands& commands) {
    if (assign(commands_, commands)) emit changed();
}

void Game::setMode(Mode m) {
    if (assign(mode_, m)) emit changed();
}

void Game::pauseStep() {
    if (pauseStep_ && !sansPause_) pauseStep_();
}

void Game::initgrille() {
    newBoard(grille);
    affichernbjetons();
}

void Game::mengo(const std::function<bool()>& abandonner) {
    state.gagnant = LineString::none;
    switch (state.etat) {
    case Phase::noGame:
        state.etat = Phase::inPlay;
        initchaines(state, isSingleStation());
        initgrille();
        affichercontexte(Phase::inPlay);
        state.comptescore = true;
        break;
    case Phase::inPlay:
        if (abandonner && !abandonner()) return;
        state.etat = Phase::noGame;
        initgrille();
        affichercontexte(Phase::noGame);
        break;
    case Phase::gameOver:
        starter_ = other(starter_);
        emit changed();
        state.joueur = starter_;
        if (isNetwork()) {
            affichercontexte(Phase::noGame);
            state.etat = Phase::inPlay;
            initchaines(state, isSingleStation());
            if (partner_ && state.macouleur == state.joueur) partner_->debutPartieSuivante();
            if (partner_) partner_->majtimerjeu();
            state.comptescore = true;
            if (partner_) partner_->majpatientez();
        } else {
            state.etat = Phase::noGame;
        }
        initgrille();
        affichercontexte(state.etat);
        break;
    default:
        break;
    }
}

void Game::choisirPremier(Colour starter) {
    if (assign(starter_, starter)) emit changed();
    state.joueur = starter;
    affichercontexte(Phase::noGame);
}

void Game::resetChoice() {
    choice_ = Choice::deuxJoueurs;
    emit changed();
    setAnalysisShown(false);
    emit opponentReset();
}

void Game::choisirContexte(Mode m) {
    // The item a person chose is checked at once, as a radio item checks itself.
    setMode(m);
    resetChoice();
    if (partner_) partner_->quitter();
    setPseudo(Colour::green, QString());
    setPseudo(Colour::red, QString());
    scoreV_ = 0;
    scoreR_ = 0;
    if (m == Mode::network) starter_ = Colour::green;
    emit changed();
    state.joueur = starter_;
    state.etat = Phase::noGame;
    affichercontexte(Phase::noGame);
    initchaines(state, isSingleStation());
    state.listejeu.clear();
    initgrille();
    Commands c = commands_;
    if (m == Mode::singleStation) {
        c.reseau = true;
        setCommands(c);
    } else {
        c.options = false;
        setCommands(c);
        if (partner_) partner_->connecter();
    }
}

void Game::choisirAdversaire(Choice c) {
    // Another opponent, another match.
    if (assign(choice_, c)) {
        scoreV_ = 0;
        scoreR_ = 0;
        emit changed();
    }
    affichercontexte(state.etat);
}

void Game::setAnalysisShown(bool shown) {
    if (!assign(analysisShown_, shown)) return;
    emit changed();
    emit this->shown();
}

void Game::parcourir(bool suivant) {
    if (busy()) return;
    if (!suivant) {
        if (state.poscoup > 0) --state.poscoup;
    } else {
        if (state.poscoup < nbcoups(state)) ++state.poscoup;
    }
    affichercoup(static_cast<std::uint8_t>(state.poscoup - 1));
    // The counts are those of the board shown, not of the latest drop.
    affichernbjetons();
    if (isSingleStation()) changerjoueur(state);
    majchaines(state, grille);
    testfinpartie();
    afficherjetons();
    majboutons();
}

void Game::jouer(int colonne) {
    if (busy()) return;
    Commands c = commands_;
    c.previous = false;
    c.next = false;
    setCommands(c);
    state.colonnejouee = static_cast<std::uint8_t>(colonne);
    if (colonne >= 1 && colonne <= Grille::ColCount - 2 && grille.cell(colonne, 1) == " ") {
        const Hold::Scope fall(hold_, Hold::Wait::fall);
        grille.setCell(colonne, 1, std::string(1, tokenCode(state.joueur)));
        offreV_ = false;
        offreR_ = false;
        emit changed();
        pauseStep();
        const bool enregistre = chutejeton(state.colonnejouee);
        if (enregistre && isSingleStation()) {
            dropFollowingEntries(state.listejeu, state.poscoup);
            // The entry of the position shown is now the new move's.
            emit changed();
        }
    }
    majboutons();
}

bool Game::rejouer(const std::vector<int>& colonnes, const std::function<bool()>& abandonner) {
    if (busy() || !isSingleStation()) return false;
    if (state.etat == Phase::inPlay) {
        mengo(abandonner);
        if (state.etat != Phase::noGame) return false;
    } else if (state.etat == Phase::gameOver) {
        mengo();
    }
    mengo();
    // A position set up is not a game played: it never scores.
    state.comptescore = false;
    sansPause_ = true;
    for (int colonne : colonnes)
        jouer(colonne);
    sansPause_ = false;
    return true;
}

std::optional<QPoint> Game::lastMove() const {
    const GameState& s = state;
    const std::size_t p = s.poscoup;
    if (s.etat == Phase::noGame || p == 0 || p > s.listejeu.size()) return std::nullopt;
    const std::optional<NewToken> t =
        newToken(p >= 2 ? s.listejeu[p - 2] : emptySnapshot(), s.listejeu[p - 1]);
    if (!t) return std::nullopt;
    const Colour mover = t->code == tokenCode(Colour::green) ? Colour::green : Colour::red;
    const bool autre = isNetwork() ? mover != s.macouleur : computerPlaysRed() && mover == Colour::red;
    if (!autre) return std::nullopt;
    return QPoint(t->column, t->row);
}

void Game::affichercontexte(Phase phase) {
    marker_ = Colour::noColour;
    Commands c = commands_;
    switch (phase) {
    case Phase::noGame:
        c.contexte = true;
        c.goCommencer = true;
        c.go = true;
        c.options = true;
        if (state.joueur == Colour::green) {
            marker_ = Colour::green;
            caption_ = fourteenBlanks + pseudoV_ + QStringLiteral("  COMMENCE");
        } else if (state.joueur == Colour::red) {
            marker_ = Colour::red;
            caption_ = fourteenBlanks + pseudo(Colour::red) + QStringLiteral("  COMMENCE");
        }
        c.previous = false;
        c.next = false;
        break;
    case Phase::inPlay:
        c.contexte = false;
        c.goCommencer = false;
        if (isSingleStation()) {
            c.go = true;
            caption_.clear();
        } else {
            c.go = false;
            // A players file changed from outside may hold fewer than two lines: the missing
            // pseudo is shown empty.
            const QStringList connectes = partner_ ? partner_->connectes() : QStringList();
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
    emit changed();
    afficherjetons();
}

void Game::afficherjetons() {
    const GameState& s = state;
    const bool aJour = nbcoups(s) == s.poscoup;
    const bool attendFini = partner_ && partner_->attendFini();
    const auto offert = [&](Colour couleur) {
        return s.etat == Phase::inPlay && s.joueur == couleur &&
               (isSingleStation() || (isNetwork() && s.macouleur == couleur && aJour && !attendFini));
    };
    offreV_ = offert(Colour::green);
    offreR_ = offert(Colour::red) && !computerPlaysRed();
    const bool ordinateurEnArriere =
        computerPlaysRed() && s.etat == Phase::inPlay && s.joueur == Colour::red && !aJour;
    if (ordinateurEnArriere)
        caption_ = s.poscoup > 1 ? avancezOuReculez : avancez;
    else if (caption_ == avancezOuReculez || caption_ == avancez)
        caption_.clear();
    emit changed();
    emit shown();
}

void Game::majboutons() {
    Commands c = commands_;
    c.previous = state.poscoup > 1;
    c.next = state.poscoup < nbcoups(state);
    setCommands(c);
}

void Game::affichernbjetons() {
    nbjetonsV_ = compterjetons(grille, Colour::green);
    nbjetonsR_ = compterjetons(grille, Colour::red);
    emit changed();
}

void Game::fallDown(int column) {
    const auto bas = static_cast<std::uint8_t>(Grille::RowCount - 2);
    for (int row = 2; row <= bas; ++row) {
        if (grille.cell(column, row) == " ") {
            grille.setCell(column, row, grille.cell(column, row - 1));
            grille.setCell(column, row - 1, " ");
            pauseStep();
        }
    }
}

bool Game::chutejeton(std::uint8_t column) {
    GameState& s = state;
    offreV_ = false;
    offreR_ = false;
    emit changed();
    fallDown(column);
    majchaines(s, grille);
    s.listejeu.push_back(s.lignes);
    // A move that cannot reach the other copy is taken back, and the same player may drop again.
    const auto undo = [&] {
        takeBackMove(s.listejeu, grille, column);
        majchaines(s, grille);
    };
    if (isNetwork() && partner_ &&
        !partner_->transmettre(undo, QStringLiteral("Le coup n'a pas pu être transmis : il est annulé, "
                                                    "vous pouvez le jouer de nouveau."))) {
        majboutons();
        afficherjetons();
        return false;
    }
    ++s.poscoup;
    const std::uint8_t P = s.poscoup;
    // The mover made move P: the colour that made the first move has one more when P is odd.
    const Colour premier = moverOf(P, s.joueur);
    const auto coups = [&](Colour c) {
        return static_cast<std::uint8_t>(P / 2 + (P % 2 == 1 && c == premier));
    };
    s.nbcoupsV = coups(Colour::green);
    s.nbcoupsR = coups(Colour::red);
    affichernbjetons();
    majboutons();
    changerjoueur(s);
    if (partner_) {
        if (isNetwork()) partner_->majpatientez();
        partner_->majtimerjeu();
    }
    testfinpartie();
    afficherjetons();
    return true;
}

void Game::affichercoup(std::uint8_t n) {
    if (n >= state.listejeu.size()) return;
    const std::string entree = state.listejeu[n];
    for (int c = 0; c < Grille::ColCount; ++c)
        for (int r = 0; r < Grille::RowCount; ++r) {
            const std::size_t i = cellIndex(c, r);
            grille.setCell(c, r, i < entree.size() ? entree.substr(i, 1) : std::string());
        }
}

void Game::testfinpartie() {
    const Outcome outcome = testgagnant(state);
    if (outcome == Outcome::noOutcome) return;
    state.etat = Phase::gameOver;
    affichercontexte(Phase::gameOver);
    if (partner_) partner_->majtimerjeu();
    afficherresultat(outcome);
    state.comptescore = false;
}

void Game::afficherresultat(Outcome code) {
    GameState& s = state;
    if (code == Outcome::draw) {
        caption_ = QStringLiteral("EGALITE");
    } else if (const std::string* S = lineString(s, s.gagnant)) {
        for (int c = 0; c < Grille::ColCount; ++c)
            for (int r = 0; r < Grille::RowCount; ++r) {
                const auto p = static_cast<std::size_t>(positionIn(s.gagnant, c, r));
                grille.setCell(c, r, p <= S->size() ? S->substr(p - 1, 1) : std::string());
            }
        const Colour gagnant = S->find("GGGG") != std::string::npos ? Colour::green : Colour::red;
        caption_ = fourteenBlanks + pseudo(gagnant) + QStringLiteral("  GAGNE");
        marker_ = gagnant;
        if (s.comptescore) ++(gagnant == Colour::green ? scoreV_ : scoreR_);
    }
    offreV_ = false;
    offreR_ = false;
    emit changed();
}

} // namespace aligno

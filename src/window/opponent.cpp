/*
 * Runs the computer's moves and the analysis marks beside the game. refresh compares the board
 * with what was last asked for, and posts a search to the worker when the position is new. The
 * results come back through a mailbox guarded by a mutex and are applied from this object's event
 * loop. Moves and analysis each have a key, the position asked about, and a generation number that
 * rises at every cancellation, so a late answer is recognised and dropped.
 */
#include "window/opponent.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "rules/gestion_jeu.h"
#include "solver/from_grille.h"
#include "solver/levels.h"
#include "solver/solver.h"
#include "window/analysis_view.h"
#include "window/board_view.h"
#include "window/gestion_affichage.h"
#include "window/pal1.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

namespace aligno {

namespace {

// A smaller table than the tool's: the window's searches are the book's neighbours.
constexpr std::size_t kTableMiB = 32;

// Also serves as a marker: refreshMove clears the caption only while it is still this text.
const QString kPatientez = QStringLiteral("PATIENTEZ...");

} // namespace

// A seed other than 0 makes the series of move seeds repeatable; 0 draws one from the system.
Opponent::Opponent(Tpal& pal, QMenu* menoptions, int delayMs, std::uint64_t seed)
    : pal_(pal), delayMs_(delayMs), seeds_(seed ? seed : std::random_device{}()), worker_(kTableMiB) {
    menoptions->addSeparator();
    menadversaire = menoptions->addMenu(QStringLiteral("Adversaire"));
    group_ = new QActionGroup(this);
    mendeuxjoueurs = menadversaire->addAction(QStringLiteral("Deux joueurs"));
    // In the order of solver::Level, because refreshMove turns the menu position into the level.
    const char* niveaux[] = {"débutant", "moyen", "fort", "parfait"};
    for (std::size_t i = 0; i < menordinateur.size(); ++i)
        menordinateur[i] =
            menadversaire->addAction(QStringLiteral("L'ordinateur (%1)").arg(QString::fromUtf8(niveaux[i])));
    // Counts along with the menu entries, so they must stand in the order of Choice, two players
    // first. Each connection captures its own value of c.
    Choice c = Choice::deuxJoueurs;
    for (QAction* item : menadversaire->actions()) {
        item->setCheckable(true);
        group_->addAction(item);
        // triggered is not emitted by setChecked, so checking an entry from code does not run
        // choose. The toggled signal used for the analysis below is emitted then too.
        connect(item, &QAction::triggered, this, [this, c] { choose(c); });
        c = static_cast<Choice>(static_cast<int>(c) + 1);
    }
    mendeuxjoueurs->setChecked(true);
    menanalyse = menoptions->addAction(QStringLiteral("Afficher l'analyse"));
    menanalyse->setCheckable(true);
    connect(menanalyse, &QAction::toggled, this, [this] { refresh(); });

    analyse = new AnalysisView(pal_.Paneljeton);
    analyse->raise();
    analyse->show();
    // A token being dropped or a position being put back: the marks shown are no longer those of
    // the board.
    connect(&pal_, &Tpal::cellChanged, this, [this] {
        if (!analysisKey_) return;
        cancelAnalysis();
        analyse->clear();
    });
}

Opponent::~Opponent() = default;

Opponent::Choice Opponent::choice() const {
    for (std::size_t i = 0; i < menordinateur.size(); ++i)
        if (menordinateur[i]->isChecked()) return static_cast<Choice>(i + 1);
    return Choice::deuxJoueurs;
}

bool Opponent::playsRed() const {
    return choice() != Choice::deuxJoueurs && pal_.isSingleStation();
}

// The last test keeps the computer still while an earlier position of the history is shown.
bool Opponent::computerToMove() const {
    const GameState& s = pal_.state;
    return playsRed() && s.etat == Phase::inPlay && s.joueur == Colour::red && s.poscoup == nbcoups(s);
}

void Opponent::choose(Choice c) {
    pal_.setCaption(pal_.pseudoR, c == Choice::deuxJoueurs ? QString() : QStringLiteral("Ordinateur"));
    affichercontexte(pal_, pal_.state.etat);
}

void Opponent::resetChoice() {
    mendeuxjoueurs->setChecked(true);
    // If the analysis was on, this runs refresh through toggled, which already finds two players
    // chosen. If it was off no signal comes, hence the explicit cancellations.
    menanalyse->setChecked(false);
    cancelMove();
    cancelAnalysis();
    analyse->clear();
}

std::optional<Opponent::Key> Opponent::shownKey(std::uint8_t joueur) const {
    const auto p = solver::positionFromGrille(pal_.grille, joueur);
    if (!p) return std::nullopt;
    return Key{p->mover(), p->both()};
}

void Opponent::refresh() {
    refreshMove();
    refreshAnalysis();
}

void Opponent::cancelMove() {
    // Cancelling the worker cannot call back a result already in the mailbox or waiting on a
    // timer; the new number makes those fail their check.
    ++moveGeneration_;
    moveKey_.reset();
    worker_.cancel(SolverWorker::Kind::move);
}

void Opponent::cancelAnalysis() {
    ++analysisGeneration_;
    analysisKey_.reset();
    worker_.cancel(SolverWorker::Kind::analysis);
}

void Opponent::refreshMove() {
    const GameState& s = pal_.state;
    const bool running = s.etat == Phase::inPlay && pal_.isSingleStation();
    if (!computerToMove()) {
        if (moveKey_) cancelMove();
        if (running && pal_.Paneljeton->caption() == kPatientez) pal_.Paneljeton->setCaption(QString());
        return;
    }
    pal_.Paneljeton->setCaption(kPatientez);
    const auto p = solver::positionFromGrille(pal_.grille, Colour::red);
    if (!p) return;
    const Key key{p->mover(), p->both()};
    // The same position is already being searched or its move is waiting: repeated refreshes must
    // not start over.
    if (moveKey_ == key) return;
    cancelMove();
    // Set after cancelMove, which clears the key; the generation is likewise read after it has
    // been raised.
    moveKey_ = key;
    sinceRest_.start();
    const std::uint64_t generation = moveGeneration_;
    // Choice 0 is two players, so choice 1 becomes level 0 and choice 4 level 3.
    const auto level = static_cast<solver::Level>(static_cast<int>(choice()) - 1);
    // The position is copied and the seed drawn here, before the job runs, so the search reads
    // neither the board nor seeds_.
    worker_.post(SolverWorker::Kind::move, [this, generation, position = *p, level,
                                            seed = seeds_()](solver::Solver& solver, std::stop_token stop) {
        std::mt19937_64 rng(seed);
        const auto column = solver::chooseMove(solver, position, level, rng, stop);
        if (stop.stop_requested() || !column) return;
        deliver([this, generation, c = *column] { moveFound(generation, c); });
    });
}

void Opponent::deliver(std::function<void()> apply) {
    bool first = false;
    {
        const std::lock_guard lock(mailboxMutex_);
        first = mailbox_.empty();
        mailbox_.push_back(std::move(apply));
    }
    // Only the entry that finds the mailbox empty queues a collect; those that follow are taken by
    // the same one.
    if (first) QMetaObject::invokeMethod(this, "collect", Qt::QueuedConnection);
}

void Opponent::collect() {
    std::vector<std::function<void()>> arrived;
    {
        const std::lock_guard lock(mailboxMutex_);
        // Swapped out under the lock and run after it is released, so an entry may take its time
        // without blocking deliver.
        arrived.swap(mailbox_);
    }
    for (const auto& apply : arrived)
        apply();
}

void Opponent::moveFound(std::uint64_t generation, int column) {
    if (generation != moveGeneration_) return;
    // The search time counts towards the delay: with a delay of 500 ms, a search of 200 leaves 300
    // to wait and one of 800 leaves none.
    const auto wait = static_cast<int>(std::max<qint64>(0, delayMs_ - sinceRest_.elapsed()));
    QTimer::singleShot(wait, this, [this, generation, column] { playMove(generation, column); });
}

// Everything is checked again, as the game may have changed during the wait. While a token is
// falling it retries every 10 ms under the same generation, so cancelMove also ends the retries.
void Opponent::playMove(std::uint64_t generation, int column) {
    if (generation != moveGeneration_ || !computerToMove()) return;
    if (shownKey(Colour::red) != moveKey_) return;
    if (pal_.fallInProgress()) {
        QTimer::singleShot(10, this, [this, generation, column] { playMove(generation, column); });
        return;
    }
    moveKey_.reset();
    // The very path of a click: the token put over the column, then dropped.
    const int pointed = pal_.imverte->x();
    const int left = column * (BoardView::DefaultColWidth + BoardView::GridLineWidth);
    pal_.Imrouge->move(left, pal_.Imrouge->y());
    pal_.imverte->move(left, pal_.imverte->y());
    pal_.ImrougeClick();
    // Back where the person's pointer left it, unless the pointer has moved since.
    if (pal_.imverte->x() == left) {
        pal_.Imrouge->move(pointed, pal_.Imrouge->y());
        pal_.imverte->move(pointed, pal_.imverte->y());
    }
}

void Opponent::refreshAnalysis() {
    const GameState& s = pal_.state;
    // A finished game is analysed only when an earlier position is on show.
    const bool shown = menanalyse->isChecked() && pal_.isSingleStation() &&
                       (s.etat == Phase::inPlay || (s.etat == Phase::gameOver && s.poscoup < nbcoups(s)));
    const auto p = shown ? solver::positionFromGrille(pal_.grille, s.joueur) : std::nullopt;
    if (!p || p->isFull() || p->isWon()) {
        if (analysisKey_) cancelAnalysis();
        analyse->clear();
        return;
    }
    const Key key{p->mover(), p->both()};
    if (analysisKey_ == key) return;
    cancelAnalysis();
    analysisKey_ = key;
    std::array<bool, AnalysisView::Columns> open{};
    for (int c = 0; c < solver::kWidth; ++c)
        open[static_cast<std::size_t>(c)] = p->canPlay(c);
    // Marks the playable columns as being computed until the scores arrive.
    analyse->setComputing(open);
    const std::uint64_t generation = analysisGeneration_;
    worker_.post(SolverWorker::Kind::analysis,
                 [this, generation, position = *p](solver::Solver& solver, std::stop_token stop) {
                     const solver::Analysis a = solver.analyse(position, stop);
                     if (a.stopped || stop.stop_requested()) return;
                     // The generation is compared when the entry is applied, not in the search, so
                     // the counter is read from the event loop alone.
                     deliver([this, generation, scores = a.scores, n = position.nbMoves()] {
                         if (generation != analysisGeneration_) return;
                         analyse->setScores(scores, n);
                     });
                 });
}

} // namespace aligno

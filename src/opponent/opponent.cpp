/*
 * Turns each change of the shown position into two independent pieces of work, the computer's move
 * and the column scores, and guards both against results that arrive late. Signals from the game
 * lead to refresh, which compares keys built from the board with those already held and posts a
 * job when they differ. Jobs run on the worker thread and touch no member state there; they post
 * closures through the mailbox, and these compare counters before storing anything. A found move
 * then passes through a timer and is checked against the board again before it is played.
 */
#include "opponent/opponent.h"

#include <QTimer>

#include "rules/gestion_jeu.h"
#include "solver/from_grille.h"
#include "solver/levels.h"
#include "solver/solver.h"

namespace aligno {

namespace {

// A smaller table than the tool's: the window's searches are the book's neighbours.
constexpr std::size_t kTableMiB = 32;

} // namespace

// A seed of 0 asks for a random one; any other value makes the sequence of per-search seeds
// repeatable.
Opponent::Opponent(Game& game, int delayMs, std::uint64_t seed)
    : game_(game), delayMs_(delayMs), seeds_(seed ? seed : std::random_device{}()),
      worker_(kTableMiB, workerThreads(availableCores())) {
    connect(&game_, &Game::positionShown, this, [this] { refresh(); });
    connect(&game_, &Game::opponentReset, this, [this] { reset(); });
    // A token being dropped or a position being put back: the marks shown are no longer those of
    // the board.
    connect(&game_, &Game::cellChanged, this, [this] {
        if (!analysisKey_) return;
        cancelAnalysis();
        emit analysisCleared();
    });
}

Opponent::~Opponent() = default;

bool Opponent::computerToMove() const {
    const GameState& s = game_.state();
    return game_.computerPlaysRed() && s.etat == Phase::inPlay && s.joueur == Colour::red &&
           s.poscoup == nbcoups(s);
}

void Opponent::reset() {
    forgetMoves();
    cancelAnalysis();
    emit analysisCleared();
}

// Empty when the grid gives no valid position; an empty key compares unequal to any held key, so
// playMove then plays nothing.
std::optional<Opponent::Key> Opponent::shownKey(std::uint8_t joueur) const {
    const auto p = solver::positionFromGrille(game_.grille(), joueur);
    if (!p) return std::nullopt;
    return Key{p->mover(), p->both()};
}

solver::Level Opponent::level() const {
    switch (adversaire()) {
    case Adversaire::deuxJoueurs:
    case Adversaire::debutant:
        break;
    case Adversaire::moyen:
        return solver::Level::moyen;
    case Adversaire::fort:
        return solver::Level::fort;
    case Adversaire::parfait:
        return solver::Level::parfait;
    }
    return solver::Level::debutant;
}

void Opponent::setBoardMoving(bool moving) {
    // exchange returns the previous value, so a repeated call with the same state neither cancels
    // nor refreshes.
    if (std::exchange(boardMoving_, moving) == moving) return;
    if (!moving) {
        refresh();
        return;
    }
    cancelMove();
    if (analysisKey_) cancelAnalysis();
    emit analysisCleared();
}

void Opponent::refresh() {
    // The position is taken up once the board shows it at rest.
    if (boardMoving_) return;
    refreshMove();
    refreshAnalysis();
}

void Opponent::cancelMove() {
    // Timers already started cannot be recalled; they carry the old number, and playMove ignores
    // them once it differs.
    ++turn_;
    moveKey_.reset();
}

// Finds the highest score first, then collects every column that equals it, skipping columns
// without a score. With scores none, 2, 5, 5 and none for the rest, the top is 5 and the result is
// 3, 4.
std::vector<int> Opponent::bestColumns() const {
    std::vector<int> best;
    if (!analysis_) return best;
    std::optional<int> top;
    for (const auto& s : *analysis_)
        if (s && (!top || *s > *top)) top = s;
    for (std::size_t c = 0; c < analysis_->size(); ++c)
        if ((*analysis_)[c] && (*analysis_)[c] == top) best.push_back(static_cast<int>(c) + 1);
    return best;
}

void Opponent::cancelAnalysis() {
    // A result may already be waiting in the mailbox, where stopping the worker cannot reach it;
    // the new number makes it stale.
    ++analysisGeneration_;
    analysisKey_.reset();
    analysis_.reset();
    worker_.cancel(SolverWorker::Kind::analysis);
}

// The game the searches were for is over or gone: nothing they find can be played.
void Opponent::forgetMoves() {
    cancelMove();
    ++moveGeneration_;
    found_.clear();
    if (searching_) worker_.cancel(SolverWorker::Kind::move);
    searching_.reset();
}

void Opponent::refreshMove() {
    const GameState& s = game_.state();
    const bool running = s.etat == Phase::inPlay && game_.isSingleStation();
    if (!running) {
        if (searching_ || !found_.empty() || moveKey_) forgetMoves();
        return;
    }
    if (!computerToMove()) {
        // An earlier position shown, or the person's turn: the search goes on for when its
        // position returns.
        if (moveKey_) cancelMove();
        return;
    }
    const auto p = solver::positionFromGrille(game_.grille(), Colour::red);
    if (!p) return;
    const Move move{{p->mover(), p->both()}, level()};
    // Repeated refreshes of the same position must not restart the delay or schedule a second
    // move.
    if (moveKey_ == move) return;
    cancelMove();
    moveKey_ = move;
    sinceRest_.start();
    for (const Found& f : found_) {
        if (f.move == move) {
            schedulePlay(f.column);
            return;
        }
    }
    // The running search will do: moveKey_ is set again, so moveFound schedules its move on
    // arrival.
    if (searching_ && searching_->second == move) return;
    // The worker is needed here: a search for another position stops, what it learnt stays in
    // the table.
    const std::uint64_t generation = moveGeneration_;
    // Tells apart two searches of the same game, so that a late result from a replaced one does
    // not clear searching_ for its successor.
    const std::uint64_t search = ++searchNumber_;
    searching_.emplace(search, move);
    emit moveSearchBegun();
    worker_.post(SolverWorker::Kind::move,
                 [this, mailbox = mailbox_.address(), generation, search, move, position = *p,
                  seed = seeds_()](solver::Solver& solver, std::stop_token stop) {
                     std::mt19937_64 rng(seed);
                     const auto column = solver::chooseMove(solver, position, move.level, rng, stop);
                     // A stopped search reports nothing, so whoever stops it must also reset or
                     // replace searching_.
                     if (stop.stop_requested()) return;
                     mailbox.post([this, generation, search, move, column] {
                         moveFound(generation, search, move, column);
                     });
                 });
}

void Opponent::moveFound(std::uint64_t generation, std::uint64_t search, Move move,
                         std::optional<int> column) {
    if (generation != moveGeneration_) return;
    if (searching_ && searching_->first == search) searching_.reset();
    if (!column) return;
    // Kept even when another position is shown now; refreshMove looks here before it starts a
    // search.
    found_.push_back({move, *column});
    if (moveKey_ == move) schedulePlay(*column);
}

void Opponent::schedulePlay(int column) {
    // Time spent searching counts towards the delay: with a delay of 500 ms, a move found after
    // 180 ms waits 320 more, and one found after 700 ms waits 0.
    const auto wait = static_cast<int>(std::max<qint64>(0, delayMs_ - sinceRest_.elapsed()));
    QTimer::singleShot(wait, this, [this, turn = turn_, column] { playMove(turn, column); });
}

void Opponent::playMove(std::uint64_t turn, int column) {
    if (turn != turn_ || !moveKey_ || !computerToMove()) return;
    if (shownKey(Colour::red) != moveKey_->key || level() != moveKey_->level) return;
    // Cleared before playing, so that a refresh set off by the move itself starts from no pending
    // move. The column is 0-based here and 1-based for the game.
    cancelMove();
    game_.jouer(column + 1, PlayedBy::computer);
}

void Opponent::refreshAnalysis() {
    const GameState& s = game_.state();
    // Marks of the computer's side would read as good moves for the person: they show on the
    // person's turns only.
    const bool personToMove = !(game_.computerPlaysRed() && s.joueur == Colour::red);
    // In a finished game, the analysis shows for earlier positions stepped back to, not for the
    // final one.
    const bool shown = game_.analysisShown() && game_.isSingleStation() && personToMove &&
                       (s.etat == Phase::inPlay || (s.etat == Phase::gameOver && s.poscoup < nbcoups(s)));
    const auto p = shown ? solver::positionFromGrille(game_.grille(), s.joueur) : std::nullopt;
    if (!p || p->isFull() || p->isWon()) {
        if (analysisKey_) cancelAnalysis();
        emit analysisCleared();
        return;
    }
    const Key key{p->mover(), p->both()};
    if (analysisKey_ == key) return;
    cancelAnalysis();
    analysisKey_ = key;
    Open open{};
    for (int c = 0; c < solver::kWidth; ++c)
        open[static_cast<std::size_t>(c)] = p->canPlay(c);
    emit analysisComputing(open);
    // Read after cancelAnalysis has raised it, so this job carries the current number until the
    // next cancellation.
    const std::uint64_t generation = analysisGeneration_;
    worker_.post(SolverWorker::Kind::analysis, [this, mailbox = mailbox_.address(), generation,
                                                position = *p](solver::Solver& solver, std::stop_token stop) {
        const solver::Analysis a = solver.analyse(position, stop);
        if (a.stopped || stop.stop_requested()) return;
        mailbox.post([this, generation, scores = a.scores, n = position.nbMoves()] {
            if (generation != analysisGeneration_) return;
            analysis_ = scores;
            emit analysisScores(scores, n);
        });
    });
}

} // namespace aligno

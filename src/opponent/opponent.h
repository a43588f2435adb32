#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "game/game.h"
#include "opponent/solver_worker.h"
#include "platform/mailbox.h"
#include "solver/levels.h"

namespace aligno {

// The computer as the red player, at the game's level, and the exact analysis of every column,
// in single-station play. Searches run on a worker with their own copy of the position; each
// result comes back to the interface thread and is used only if it still fits what is shown.
// The computer plays through the game's own move operation.
class Opponent : public QObject {
    Q_OBJECT
  public:
    static constexpr int Columns = 7;
    using Scores = std::array<std::optional<int>, Columns>;
    using Open = std::array<bool, Columns>;

    Opponent(Game& game, int delayMs, std::uint64_t seed);
    ~Opponent() override;

    Adversaire adversaire() const { return game_.adversaire(); }
    // The latest position is shown, red is to move and the computer plays it.
    bool computerToMove() const;
    bool thinking() const { return moveKey_.has_value(); }
    // The threads the computer's searches use.
    int searchThreads() const { return worker_.threads(); }
    // The analysis of the position shown once computed (scores from the mover's view, by column
    // 0..6); none while it is computed, hidden, or for another position.
    const std::optional<Scores>& analysis() const { return analysis_; }
    // The columns (1 to 7) where the mover does best by that analysis; none without one.
    std::vector<int> bestColumns() const;

    // After each change of the state: starts, keeps or cancels the computer's search and the
    // analysis so that they fit the position shown.
    void refresh();
    // Holds back the computer's move (a confirmation is on screen, the window closes); its search
    // goes on, and refresh takes it up again.
    void cancelMove();
    // While a token falls on the board, neither the computer's move nor the analysis is shown:
    // they follow the position once it is at rest, as a person sees it.
    void setBoardMoving(bool moving);

  signals:
    // A search for the computer's move has begun on the worker: none does for a position whose
    // move is known or already searched for.
    void moveSearchBegun();
    // The analysis of the position shown: being computed over the open columns (0..6), computed
    // (solver scores from the mover's view, for a position of nbMoves tokens), or nothing to show.
    void analysisComputing(const aligno::Opponent::Open& open);
    void analysisScores(const aligno::Opponent::Scores& scores, int nbMoves);
    void analysisCleared();

  private:
    struct Key {
        std::uint64_t mover, both;
        bool operator==(const Key&) const = default;
    };
    // A search for the computer's move, or its result: the position and level it was made for.
    struct Move {
        Key key;
        solver::Level level;
        bool operator==(const Move&) const = default;
    };
    struct Found {
        Move move;
        int column;
    };
    std::optional<Key> shownKey(std::uint8_t joueur) const;
    solver::Level level() const;
    void reset();
    void refreshMove();
    void forgetMoves();
    void refreshAnalysis();
    void cancelAnalysis();
    void moveFound(std::uint64_t generation, std::uint64_t search, Move move, std::optional<int> column);
    void schedulePlay(int column);
    void playMove(std::uint64_t turn, int column);

    Game& game_;
    int delayMs_;
    std::mt19937_64 seeds_;

    // A search whose position is no longer shown runs on, and what it finds is kept by position
    // for this game: a step back and forth, or the same move played again, finds it at once. Each
    // new game takes a new number, and a result carrying an older one is dropped.
    std::uint64_t moveGeneration_ = 0;
    std::uint64_t searchNumber_ = 0;
    std::optional<std::pair<std::uint64_t, Move>> searching_;
    std::vector<Found> found_;
    // The position shown that the computer is to play, and a number for each time it becomes one:
    // a move scheduled for an earlier time is dropped.
    std::optional<Move> moveKey_;
    std::uint64_t turn_ = 0;
    QElapsedTimer sinceRest_;
    std::uint64_t analysisGeneration_ = 0;
    std::optional<Key> analysisKey_;
    std::optional<Scores> analysis_;
    bool boardMoving_ = false;

    // The searches' results come back to the interface thread through it.
    Mailbox mailbox_;

    // Last, so that its thread ends before anything it reports to goes.
    SolverWorker worker_;
};

} // namespace aligno

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "game/game.h"
#include "opponent/solver_worker.h"
#include "platform/mailbox.h"

namespace aligno {

// The computer as the red player, at the game's level, and the exact analysis of every column,
// in single-station play. Searches run on a worker with their own copy of the position; each
// result comes back to the interface thread and is used only if it still fits what is shown.
// The computer plays through the game's own move operation.
class Opponent : public QObject {
    Q_OBJECT
  public:
    static constexpr int Columns = 7;
    using Choice = aligno::Choice;
    using Scores = std::array<std::optional<int>, Columns>;
    using Open = std::array<bool, Columns>;

    Opponent(Game& game, int delayMs, std::uint64_t seed);
    ~Opponent() override;

    Choice choice() const { return game_.choice(); }
    // The latest position is shown, red is to move and the computer plays it.
    bool computerToMove() const;
    bool thinking() const { return moveKey_.has_value(); }

    // After each change of the state: starts, keeps or cancels the computer's search and the
    // analysis so that they fit the position shown.
    void refresh();
    // Cancels the computer's search (a confirmation is on screen, the window closes); refresh
    // starts it again.
    void cancelMove();

  signals:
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
    std::optional<Key> shownKey(std::uint8_t joueur) const;
    void reset();
    void refreshMove();
    void refreshAnalysis();
    void cancelAnalysis();
    void moveFound(std::uint64_t generation, int column);
    void playMove(std::uint64_t generation, int column);

    Game& game_;
    int delayMs_;
    std::mt19937_64 seeds_;

    // Each search and each cancel takes a new number: a result carrying an older one is dropped.
    std::uint64_t moveGeneration_ = 0;
    std::optional<Key> moveKey_;
    QElapsedTimer sinceRest_;
    std::uint64_t analysisGeneration_ = 0;
    std::optional<Key> analysisKey_;

    // The searches' results come back to the interface thread through it.
    Mailbox mailbox_;

    // Last, so that its thread ends before anything it reports to goes.
    SolverWorker worker_;
};

} // namespace aligno

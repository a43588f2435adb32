#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <stop_token>

#include "solver/position.h"
#include "solver/solver.h"

namespace aligno::solver {

enum class Level : std::uint8_t { debutant, moyen, fort, parfait };

// What the levels below parfait may spend on a move. parfait ignores it: it is always exact.
struct Budget {
    // Wall time for fort's exact search; past it, fort plays from its depth-limited search and
    // the columns solved so far. Zero: no exact search at all, which makes the move depend only on
    // the position and the random generator.
    std::chrono::milliseconds exact{800};
    // Positions the depth-limited searches may explore: a count, not a time, so that the same
    // position and generator always give the same move.
    std::uint64_t lookaheadNodes = 300'000;

    static constexpr std::chrono::milliseconds unlimited = std::chrono::milliseconds::max();
};

struct Choice {
    std::optional<int> column; // nullopt if stopped or no move
    bool exact = false;        // chosen from the exact scores of every column
    bool cut = false;          // the exact search ran out of time
};

// How each level plays (all of them take an immediate win):
//  - debutant looks at the board as it is: it blocks an immediate threat less than half the time
//    and keeps off the cell under the opponent's winning cell half the time, and otherwise prefers,
//    loosely, the moves that hold the most open windows of four (the middle ones, first of all).
//  - moyen searches two plies ahead, and further where moves are forced, judging the board at the
//    horizon, and chooses loosely among the moves that look about as good.
//  - fort plays a move of the best exact score, except on one move in five where it trusts a glance
//    one ply deep, judged as moyen judges (most often a best move too), among the moves that do not
//    lose within four of the opponent's moves. Past its time budget, it plays from its
//    depth-limited search, leaving out the columns it has already found to lose.
//  - parfait plays a move of the exact score, at random among equal ones, whatever the time.
Choice choose(Solver& solver, const Position& p, Level level, std::mt19937_64& rng, std::stop_token stop = {},
              const Budget& budget = {});

// The column (0..6) the computer plays at level `level`; nullopt if stopped or no move.
std::optional<int> chooseMove(Solver& solver, const Position& p, Level level, std::mt19937_64& rng,
                              std::stop_token stop = {}, const Budget& budget = {});

} // namespace aligno::solver

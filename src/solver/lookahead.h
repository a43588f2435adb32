#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>

#include "solver/position.h"

namespace aligno::solver {

// A win seen within the horizon scores kSeenWin less the plies it takes; a loss the opposite.
// Every other score is a judgement of evaluate(), far below.
inline constexpr int kSeenWin = 100000;

struct Lookahead {
    // The mover's score of playing each column; nullopt for a full column.
    std::array<std::optional<int>, kWidth> scores{};
    // Plies of the deepest search completed (0 when not even one ply fitted in the budget).
    int depth = 0;
    std::uint64_t explored = 0;
    bool stopped = false;
};

// The mover's prospects in a position where the game goes on, without looking ahead: windows of
// four that only one side occupies, weighted by how full they are, and the empty cells that would
// complete them, worth more on the rows that side's parity favours.
int evaluate(const Position& p);

// A search of every column by iterative deepening from one ply to `maxDepth`, each with a full
// window, so that the scores of all columns can be compared. An iteration that would explore more
// than `nodes` positions in all is dropped and the one before it kept: the result depends only on
// the position and the two limits, never on the machine. A stop request returns stopped.
Lookahead lookahead(const Position& p, int maxDepth, std::uint64_t nodes, std::stop_token stop = {});

} // namespace aligno::solver

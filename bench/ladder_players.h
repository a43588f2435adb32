#pragma once

// Players for measuring the computer's levels, written apart from the levels' own code so that the
// ladder is judged by someone else's idea of a beginner and of a club player.
#include <random>

#include "solver/position.h"

namespace aligno::bench {

// Takes a win, blocks a one-move threat, never plays under the opponent's winning cell while another
// move exists, and otherwise plays at random, the middle columns more often (weights 1 2 3 4 3 2 1).
int noviceMove(const solver::Position& p, std::mt19937_64& rng);

// Takes a win, blocks a one-move threat, and otherwise searches four plies ahead, judging the board
// at the horizon by the windows of four still open to each side; random among the best.
int fourPlyMove(const solver::Position& p, std::mt19937_64& rng);

} // namespace aligno::bench

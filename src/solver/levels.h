#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <stop_token>

#include "solver/position.h"
#include "solver/solver.h"

namespace aligno::solver {

enum class Level : std::uint8_t { debutant, moyen, fort, parfait };

// The column (0..6) the computer plays at level `level`; nullopt if stopped or no move.
// Every level takes an immediate win; every level above debutant blocks an immediate threat.
// parfait plays a move of the exact score (at random among equal ones); the others choose among
// the exact column scores with a temperature per level, never playing under the opponent's
// winning cell while another move exists.
std::optional<int> chooseMove(Solver& solver, const Position& p, Level level, std::mt19937_64& rng,
                              std::stop_token stop = {});

// How freely a level departs from the best score: 0 for parfait.
double temperature(Level level);

} // namespace aligno::solver

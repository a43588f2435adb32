#pragma once

#include <cstdint>
#include <optional>

#include "rules/grille.h"
#include "solver/position.h"

namespace aligno::solver {

// The position shown by the game's cell table, with `joueur` to move (1 green, 2 red). Returns
// nullopt when no game of alternate moves leads there: a floating token, an unknown code, token
// counts that do not fit the mover, the mover already holding four, or both colours holding four.
std::optional<Position> positionFromGrille(const aligno::Grille& grille, std::uint8_t joueur);

} // namespace aligno::solver

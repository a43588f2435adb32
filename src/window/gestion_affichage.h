#pragma once

#include <cstdint>

#include "rules/game_state.h"

namespace aligno {

class Tpal;

// Put the game state on screen after each change of it.
void affichercontexte(Tpal& pal, Phase phase);
void afficherjetons(Tpal& pal);
void majboutons(Tpal& pal);
void affichernbjetons(Tpal& pal);

// The fall of a local drop and its recording; false when the move could not be recorded and
// was taken back.
bool chutejeton(Tpal& pal, std::uint8_t column);
// Puts history entry n back onto the cell table.
void affichercoup(Tpal& pal, std::uint8_t n);
// One step of a fall down `column`, from row 2 to the bottom row, pausing after each step.
void fallDown(Tpal& pal, int column);

// End of game.
void testfinpartie(Tpal& pal);
void afficherresultat(Tpal& pal, Outcome code);

} // namespace aligno

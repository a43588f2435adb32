#pragma once

#include <cstdint>
#include <string>

#include "rules/game_state.h"
#include "rules/grille.h"

namespace aligno {

// Board routines.
// The border ring of "-" around 42 blank cells (the window's initgrille then shows the counts).
void newBoard(Grille& grille);
std::uint8_t compterjetons(const Grille& grille, Colour colour);
std::uint8_t nbcoups(const GameState& s);
void changerjoueur(GameState& s);

// Positions (1-based) of cell (c, r) in the four line strings.
int positionLignes(int c, int r);
int positionColonnes(int c, int r);
int positionDiagonale1(int c, int r);
int positionDiagonale2(int c, int r);
int positionIn(LineString chaine, int c, int r);

// The string that `g` names; none for LineString::none.
std::string* lineString(GameState& s, LineString g);
const std::string* lineString(const GameState& s, LineString g);

// Line strings and outcome.
void initchaines(GameState& s, bool monoposte);
void majchaines(GameState& s, const Grille& grille);
Outcome testgagnant(GameState& s);

} // namespace aligno

#pragma once

#include <cstdint>
#include <string>

#include "rules/game_state.h"
#include "rules/grille.h"

namespace aligno {

// Board routines.
void initgrille(Grille& grille);
std::uint8_t compterjetons(const Grille& grille, std::uint8_t colour);
std::uint8_t nbcoups(const GameState& s);
void changerjoueur(GameState& s);

// Positions (1-based) of cell (c, r) in the four line strings.
int positionLignes(int c, int r);
int positionColonnes(int c, int r);
int positionDiagonale1(int c, int r);
int positionDiagonale2(int c, int r);
int positionDans(Gagnant chaine, int c, int r);

std::string* chaine(GameState& s, Gagnant g);
const std::string* chaine(const GameState& s, Gagnant g);

// Line strings and outcome: 0 none, 1 draw, 2 green has won, 4 red has won.
void initchaines(GameState& s, bool monoposte);
void majchaines(GameState& s, const Grille& grille);
std::uint8_t testgagnant(GameState& s);

} // namespace aligno

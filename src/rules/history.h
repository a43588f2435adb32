#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/game_state.h"
#include "rules/grille.h"

namespace aligno {

// Row snapshots and the history of a game: what a line of the game file may hold, which move a
// file adds, whose move it is, and how the history changes when a move is played or taken back.

// The line after the final move of a network game, once the copy that received that move has seen it.
inline const std::string fini = "fini";

// Index (0-based) of cell (c, r) in a row snapshot, which is `lignes` laid out row by row.
std::size_t cellIndex(int c, int r);

// The row snapshot of the empty board: the border ring of "-" around 42 blanks.
const std::string& emptySnapshot();

// 72 characters, "-" on the border ring and " ", "V" or "R" on every playing cell.
bool isValidSnapshot(const std::string& snapshot);

// The token that `after` adds to `before`: the only cell in which they differ, empty before and
// holding "V" or "R" after. None when they differ in no cell, in more than one, or otherwise.
struct NewToken {
    int column;
    int row;
    char code;
};
std::optional<NewToken> newToken(const std::string& before, const std::string& after);

// Whether `file`, read from the game file, records exactly one move of `opponentCode` ("V" or
// "R") after the moves recorded here (`recorded`, of which the first `moves` count): every
// earlier line unchanged, both last snapshots valid, and the new token standing in the lowest
// free cell of its column.
bool isValidRemoteMove(const std::vector<std::string>& file, const std::vector<std::string>& recorded,
                       std::uint8_t moves, char opponentCode);

// The colour that made move number `move` (from 1) of a game that `starter` began.
Colour moverOf(std::size_t move, Colour starter);

// After a move played from position `poscoup` - 1 was appended, forgets the entries that had
// followed that position; the new entry, the last, stays.
void dropFollowingEntries(std::vector<std::string>& listejeu, std::uint8_t poscoup);

// Takes back the move just recorded in `column`: its entry leaves the history and the highest
// token of the column leaves the table.
void takeBackMove(std::vector<std::string>& listejeu, Grille& grille, int column);

} // namespace aligno

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace aligno {

// A game as the digits of its columns, one per move from the first: "4453", as aligno-solveur
// reads and writes it.

// The moves that led to position `poscoup` of the history, as digits; a snapshot that adds no
// single token to the one before ends the line there.
std::string movesOf(const std::vector<std::string>& listejeu, std::size_t poscoup);

// Why a line is not a game: its move `move` (from 1) cannot be played.
struct NotAGame {
    enum class Why { empty, notAColumn, fullColumn, afterAWin };
    Why why;
    std::size_t move = 0;
    int column = 0; // the full column
};

// The columns (1 to 7) of a legal game: digits from 1 to 7 only, no move into a full column, none
// after four in a row.
std::variant<std::vector<int>, NotAGame> readMoves(std::string_view line);

} // namespace aligno

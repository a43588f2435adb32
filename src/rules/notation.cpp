/*
 * Converts a game between its snapshot history and a string of column digits. movesOf gets each
 * digit from the difference between two successive snapshots. readMoves replays the digits on a
 * small board of its own, without a border, and stops at the first illegal move.
 */
#include "rules/notation.h"

#include <array>

#include "rules/history.h"

namespace aligno {

namespace {

constexpr int kWidth = 7;
constexpr int kHeight = 6;

// Columns of cells, bottom first; 0 empty, 1 the first mover, 2 the other.
using Board = std::array<std::array<int, kHeight>, kWidth>;

// Looks only at lines through (c, r), which is enough when it is called after each move. The cell
// must be filled, or empty cells would be counted as a run.
bool fourThrough(const Board& b, int c, int r) {
    const int who = b[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    const auto at = [&](int x, int y) {
        return x >= 0 && x < kWidth && y >= 0 && y < kHeight &&
               b[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == who;
    };
    for (const auto [dx, dy] : {std::array{1, 0}, std::array{0, 1}, std::array{1, 1}, std::array{1, -1}}) {
        // The cell itself counts once, then its equals on both sides, so a token that fills a gap
        // is seen.
        int n = 1;
        for (int k = 1; at(c + k * dx, r + k * dy); ++k)
            ++n;
        for (int k = 1; at(c - k * dx, r - k * dy); ++k)
            ++n;
        if (n >= 4) return true;
    }
    return false;
}

} // namespace

std::string movesOf(const std::vector<std::string>& listejeu, std::size_t poscoup) {
    std::string out;
    // Move p is what snapshot p adds to snapshot p - 1; a poscoup beyond the history stops at its
    // end.
    for (std::size_t p = 1; p <= poscoup && p <= listejeu.size(); ++p) {
        const auto t = newToken(p >= 2 ? listejeu[p - 2] : emptySnapshot(), listejeu[p - 1]);
        if (!t) break;
        out += static_cast<char>('0' + t->column);
    }
    return out;
}

std::variant<std::vector<int>, NotAGame> readMoves(std::string_view line) {
    if (line.empty()) return NotAGame{NotAGame::Why::empty};
    Board board{};
    std::array<int, kWidth> heights{};
    std::vector<int> columns;
    bool won = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::size_t move = i + 1;
        if (line[i] < '1' || line[i] > '7') return NotAGame{NotAGame::Why::notAColumn, move};
        // Tested only when another digit follows, so a line may end with the winning move: 1212121
        // is accepted.
        if (won) return NotAGame{NotAGame::Why::afterAWin, i};
        const int column = line[i] - '0';
        int& height = heights[static_cast<std::size_t>(column - 1)];
        // Must come before the write, since a height of 6 is past the end of the column's array.
        if (height == kHeight) return NotAGame{NotAGame::Why::fullColumn, move, column};
        board[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(height)] = i % 2 == 0 ? 1 : 2;
        won = fourThrough(board, column - 1, height);
        ++height;
        columns.push_back(column);
    }
    return columns;
}

} // namespace aligno

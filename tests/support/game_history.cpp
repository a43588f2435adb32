/*
 * Replays column digits into board snapshots, one string per move; snapshotOf keeps the last of
 * them, and withCell edits a copy under no rule of play.
 */
#include "support/game_history.h"

#include <stdexcept>

#include "rules/history.h"

namespace aligno::test {

std::vector<std::string> historyOf(const std::string& columns, char first) {
    std::vector<std::string> history;
    std::string board = emptySnapshot();
    char code = first;
    for (const char column : columns) {
        const int c = column - '0';
        if (c < 1 || c > 7) throw std::invalid_argument("column out of the board: " + columns);
        // Row 6 is the bottom: in "4453" the second 4 finds it taken and lands on row 5; r reaches
        // 0 when the column is full.
        int r = 6;
        while (r >= 1 && board[cellIndex(c, r)] != ' ')
            --r;
        if (r < 1) throw std::invalid_argument("column full: " + columns);
        board[cellIndex(c, r)] = code;
        history.push_back(board);
        code = code == 'V' ? 'R' : 'V';
    }
    return history;
}

std::string snapshotOf(const std::string& columns, char first) {
    const std::vector<std::string> history = historyOf(columns, first);
    return history.empty() ? emptySnapshot() : history.back();
}

std::string withCell(std::string snapshot, int c, int r, char code) {
    // at() throws std::out_of_range if the index falls outside the string.
    snapshot.at(cellIndex(c, r)) = code;
    return snapshot;
}

} // namespace aligno::test

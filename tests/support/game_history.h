#pragma once

#include <string>
#include <vector>

namespace aligno::test {

// A 42-move game, columns 1 to 7, that fills the board without four in a row.
inline constexpr const char* drawnGame = "656173566152215676422337377473141445425321";

// The row snapshots of a game played in the given columns, "4453" being columns 4, 4, 5 and 3,
// each token falling to the lowest free cell; green moves first unless `first` is 'R'.
std::vector<std::string> historyOf(const std::string& columns, char first = 'V');

// The position after those moves: the last snapshot, or the empty board for no move.
std::string snapshotOf(const std::string& columns, char first = 'V');

// The snapshot with one cell (c, r) set to `code`, wherever it is: for files the program never writes.
std::string withCell(std::string snapshot, int c, int r, char code);

} // namespace aligno::test

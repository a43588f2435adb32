/*
 * Checks both directions between a game and its line of column digits: readMoves turns a line into
 * columns or says why and where it fails, and movesOf gets the digits back from a history of
 * boards.
 */
#include <gtest/gtest.h>

#include "rules/notation.h"
#include "support/game_history.h"

using namespace aligno;
using aligno::test::drawnGame;

namespace {

struct Refused {
    const char* line;
    NotAGame::Why why;
    // Counts from 1, with 0 for an empty line. After a win it is the winning move, not the extra
    // one: in 12121212 green completes column 1 at move 7.
    std::size_t move;
    int column;
};

const Refused refused[] = {
    {"", NotAGame::Why::empty, 0, 0},
    {"4453x", NotAGame::Why::notAColumn, 5, 0},
    {"0", NotAGame::Why::notAColumn, 1, 0},
    {"48", NotAGame::Why::notAColumn, 2, 0},
    {"44 53", NotAGame::Why::notAColumn, 3, 0},
    {"1111111", NotAGame::Why::fullColumn, 7, 1},
    {"12121212", NotAGame::Why::afterAWin, 7, 0},
    {"11223345", NotAGame::Why::afterAWin, 7, 0},
    // Red's four at move 10 ends it: move 11 is one too many.
    {"12233434454", NotAGame::Why::afterAWin, 10, 0},
};

} // namespace

TEST(Notation, LinesThatAreNotGamesSayWhichMoveFails) {
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.line);
        const auto read = readMoves(r.line);
        ASSERT_TRUE(std::holds_alternative<NotAGame>(read));
        const NotAGame& n = std::get<NotAGame>(read);
        EXPECT_EQ(n.why, r.why);
        EXPECT_EQ(n.move, r.move);
        EXPECT_EQ(n.column, r.column);
    }
}

TEST(Notation, MovesOfAHistoryUpToThePositionShown) {
    const std::vector<std::string> h = test::historyOf(drawnGame);
    EXPECT_EQ(movesOf(h, h.size()), drawnGame);
    EXPECT_EQ(movesOf(h, 4), "6561");
    EXPECT_EQ(movesOf(h, 0), "");
    // Red starting changes the colours on the boards but not the columns read from them.
    EXPECT_EQ(movesOf(test::historyOf("4453", 'R'), 4), "4453");
}

TEST(Notation, LegalGamesGiveTheirColumns) {
    // 1212121 and 1223343445 end on their winning move, which is legal; one more token would have
    // them refused.
    for (const char* line : {"4", "4453", "1212121", "444444", "1223343445", drawnGame}) {
        SCOPED_TRACE(line);
        const auto read = readMoves(line);
        ASSERT_TRUE(std::holds_alternative<std::vector<int>>(read));
        std::string back;
        for (int c : std::get<std::vector<int>>(read))
            back += static_cast<char>('0' + c);
        EXPECT_EQ(back, line);
    }
}

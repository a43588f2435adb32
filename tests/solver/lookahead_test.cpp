#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "solver/lookahead.h"
#include "solver/solver.h"

using namespace aligno::solver;

namespace {

Position pos(std::string_view moves) {
    return *Position::fromMoves(moves);
}

// The exact score of a result seen within the horizon: a win with the mover's token of that ply.
int exactOf(const Position& p, int seen) {
    if (seen > kSeenWin / 2) return (kCells + 2 - p.nbMoves() - (kSeenWin - seen)) / 2;
    if (seen < -kSeenWin / 2) return -((kCells + 2 - p.nbMoves() - (kSeenWin + seen)) / 2);
    return 0;
}

// Late in the game the search reaches the end of every line: its scores are the exact ones.
TEST(Lookahead, SearchedToTheEndGivesTheExactScoreOfEveryColumn) {
    std::ifstream in(std::string(ALIGNO_POSITIONS_DIR) + "/Test_L3_R1");
    ASSERT_TRUE(in);
    Solver solver(16, false);
    std::string line;
    for (int n = 0; n < 60 && std::getline(in, line); ++n) {
        const Position p = pos(line.substr(0, line.find(' ')));
        const Lookahead la = lookahead(p, kCells, 1'000'000);
        const Analysis a = solver.analyse(p);
        ASSERT_GT(la.depth, 0) << line;
        for (int c = 0; c < kWidth; ++c) {
            const auto i = static_cast<std::size_t>(c);
            ASSERT_EQ(la.scores[i].has_value(), a.scores[i].has_value()) << line;
            if (a.scores[i]) {
                EXPECT_EQ(exactOf(p, *la.scores[i]), *a.scores[i]) << line << " column " << c;
            }
        }
    }
}

TEST(Lookahead, SeesAWinByTwoThreatsAtOnce) {
    // Three on the bottom row with both ends free, made by playing 2 or 5.
    const Lookahead la = lookahead(pos("3344"), 3, 100'000);
    EXPECT_EQ(la.depth, 3);
    for (int c = 0; c < kWidth; ++c) {
        const bool wins = c == 1 || c == 4;
        EXPECT_EQ(*la.scores[static_cast<std::size_t>(c)] == kSeenWin - 3, wins) << c;
    }
}

// The limit on positions decides the depth reached, never the machine: the same limits give the
// same result, and a smaller one never a deeper search.
TEST(Lookahead, TheLimitOnPositionsDecidesTheDepth) {
    const Position p = pos("4453");
    const Lookahead wide = lookahead(p, 12, 200'000);
    const Lookahead same = lookahead(p, 12, 200'000);
    const Lookahead narrow = lookahead(p, 12, 2'000);
    EXPECT_EQ(wide.scores, same.scores);
    EXPECT_EQ(wide.depth, same.depth);
    EXPECT_GT(wide.depth, narrow.depth);
    EXPECT_GT(narrow.depth, 0);
    EXPECT_EQ(lookahead(p, 12, 0).depth, 0);
    EXPECT_EQ(lookahead(p, 3, 200'000).depth, 3);
}

TEST(Lookahead, StopsOnRequest) {
    std::stop_source source;
    source.request_stop();
    EXPECT_TRUE(lookahead(Position{}, kCells, 10'000'000, source.get_token()).stopped);
}

// The judgement of a position and of its mirror image are the same: no window is left out.
TEST(Evaluate, APositionAndItsMirrorImageAreJudgedAlike) {
    for (const char* moves : {"4", "12", "1122", "3344", "657445516", "2172217633", "274552224131661"}) {
        std::string mirrored;
        for (char ch : std::string(moves))
            mirrored += static_cast<char>('1' + '7' - ch);
        EXPECT_EQ(evaluate(pos(moves)), evaluate(pos(mirrored))) << moves;
    }
}

TEST(Evaluate, FavoursTheSideThatHoldsTheMiddle) {
    // The mover (first player) holds the middle column's bottom, the opponent an edge.
    EXPECT_GT(evaluate(pos("41")), 0);
    EXPECT_LT(evaluate(pos("14")), 0);
}

} // namespace

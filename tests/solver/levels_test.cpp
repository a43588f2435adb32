#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "solver/levels.h"

using namespace aligno::solver;

namespace {

constexpr Level kLevels[] = {Level::debutant, Level::moyen, Level::fort, Level::parfait};

Position pos(std::string_view moves) {
    return *Position::fromMoves(moves);
}

// The mover wins at once in the given column, and other moves exist.
TEST(Levels, EveryLevelTakesAnImmediateWin) {
    const struct {
        const char* moves;
        int col;
    } cases[] = {{"121212", 0},
                 {"112233", 3},
                 {"1223433454", 3},
                 {"7665455434", 3},
                 {"2252576253462244111563365343671351", -1}};
    Solver solver(8, false);
    for (const auto& c : cases) {
        const Position p = pos(c.moves);
        for (Level level : kLevels) {
            for (std::uint64_t seed = 0; seed < 8; ++seed) {
                std::mt19937_64 rng(seed);
                const auto m = chooseMove(solver, p, level, rng);
                ASSERT_TRUE(m) << c.moves;
                if (c.col >= 0) {
                    EXPECT_EQ(*m, c.col) << c.moves << " level " << int(level);
                }
                EXPECT_TRUE(p.isWinningMove(*m)) << c.moves << " level " << int(level);
            }
        }
    }
}

// The opponent threatens to make four in one column; the mover cannot win at once.
TEST(Levels, LevelsAboveDebutantBlockAThreat) {
    for (const char* moves : {"12121", "1122337", "44556", "76654554341"}) {
        const Position p = pos(moves);
        ASSERT_FALSE(p.canWinNext()) << moves;
        const Position::Bits threats = p.possible() & p.opponentWinningCells();
        ASSERT_TRUE(threats) << moves;
        Solver solver(8, false);
        for (Level level : {Level::moyen, Level::fort, Level::parfait}) {
            for (std::uint64_t seed = 0; seed < 8; ++seed) {
                std::mt19937_64 rng(seed);
                const auto m = chooseMove(solver, p, level, rng);
                ASSERT_TRUE(m);
                EXPECT_TRUE(threats & Position::columnMask(*m))
                    << moves << " level " << int(level) << " played " << *m;
            }
        }
    }
}

TEST(Levels, ParfaitPlaysAMoveOfTheExactScore) {
    Solver solver(16, false);
    for (const char* moves : {"274552224131661", "5455174361263362", "2531276566711153", "6614446666373154",
                              "37313333717124171162542"}) {
        const Position p = pos(moves);
        const int exact = solver.solve(p).score;
        const Analysis a = solver.analyse(p);
        std::vector<int> seen;
        for (std::uint64_t seed = 0; seed < 12; ++seed) {
            std::mt19937_64 rng(seed);
            const auto m = chooseMove(solver, p, Level::parfait, rng);
            ASSERT_TRUE(m);
            EXPECT_EQ(a.scores[static_cast<std::size_t>(*m)], exact) << moves;
            seen.push_back(*m);
        }
    }
}

// A weaker level gives away more score on average: each is a step down from the one above.
TEST(Levels, EachLevelLosesMoreScoreThanTheOneAbove) {
    Solver solver(16, false);
    const char* positions[] = {"274552224131661", "5455174361263362", "2531276566711153", "6614446666373154"};
    double previousLoss = -1;
    for (Level level : {Level::parfait, Level::fort, Level::moyen, Level::debutant}) {
        double loss = 0;
        std::mt19937_64 rng(7);
        for (const char* moves : positions) {
            const Position p = pos(moves);
            const Analysis a = solver.analyse(p);
            const int best = **std::max_element(a.scores.begin(), a.scores.end());
            for (int i = 0; i < 200; ++i)
                loss += best - *a.scores[static_cast<std::size_t>(*chooseMove(solver, p, level, rng))];
        }
        EXPECT_GT(loss, previousLoss) << int(level);
        previousLoss = loss;
    }
}

TEST(Levels, NoMoveWhenTheGameIsOverOrTheSearchIsStopped) {
    Solver solver(8, false);
    std::mt19937_64 rng(1);
    EXPECT_FALSE(chooseMove(solver, pos("1122334"), Level::parfait, rng));
    EXPECT_FALSE(chooseMove(solver, pos("126613431456475467333341527215612225546777"), Level::moyen, rng));
    std::stop_source source;
    source.request_stop();
    EXPECT_FALSE(chooseMove(solver, pos("274552224131661"), Level::fort, rng, source.get_token()));
}

} // namespace

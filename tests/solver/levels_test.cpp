#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "solver/levels.h"

using namespace aligno::solver;

namespace {

constexpr Level kLevels[] = {Level::debutant, Level::moyen, Level::fort, Level::parfait};

// fort's exact search never runs out of time, or never runs: either way the move depends only on
// the position and the generator. A smaller depth-limited search keeps the tests quick.
constexpr Budget kNoLimit{Budget::unlimited, 20'000};
constexpr Budget kNoExactSearch{std::chrono::milliseconds(0), 20'000};

Position pos(std::string_view moves) {
    return *Position::fromMoves(moves);
}

bool inColumns(Position::Bits cells, int col) {
    return (cells & Position::columnMask(col)) != 0;
}

// Positions of 15 and 16 tokens whose every column the solver settles quickly without the book.
constexpr const char* kMiddleGames[] = {"274552224131661", "5455174361263362", "2531276566711153",
                                        "6614446666373154"};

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
constexpr const char* kThreats[] = {"12121", "1122337", "44556", "76654554341",
                                    // the bottom row held at 1, 3, 4 and 5: only 2 saves the game
                                    "4417563"};

TEST(Levels, LevelsAboveDebutantAlwaysBlockAThreat) {
    Solver solver(8, false);
    for (const char* moves : kThreats) {
        const Position p = pos(moves);
        ASSERT_FALSE(p.canWinNext()) << moves;
        const Position::Bits threats = p.possible() & p.opponentWinningCells();
        ASSERT_TRUE(threats) << moves;
        for (Level level : {Level::moyen, Level::fort, Level::parfait}) {
            for (std::uint64_t seed = 0; seed < 8; ++seed) {
                std::mt19937_64 rng(seed);
                const auto m = chooseMove(solver, p, level, rng, {}, kNoExactSearch);
                ASSERT_TRUE(m);
                EXPECT_TRUE(inColumns(threats, *m)) << moves << " level " << int(level) << " played " << *m;
            }
        }
    }
}

// A beginner, not a machine: it blocks a threat less than half the time, yet not never. (It blocked
// four in five until a careful novice, playing at random otherwise, won only a third of its games.)
TEST(Levels, DebutantBlocksAThreatSometimes) {
    Solver solver(8, false);
    for (const char* moves : kThreats) {
        const Position p = pos(moves);
        const Position::Bits threats = p.possible() & p.opponentWinningCells();
        int blocked = 0;
        constexpr int kTries = 300;
        for (std::uint64_t seed = 0; seed < kTries; ++seed) {
            std::mt19937_64 rng(seed);
            if (inColumns(threats, *chooseMove(solver, p, Level::debutant, rng))) ++blocked;
        }
        EXPECT_GE(blocked, kTries * 3 / 10) << moves;
        EXPECT_LE(blocked, kTries * 5 / 10) << moves;
    }
}

// The opponent would win in the cell right above the one that column takes next.
TEST(Levels, DebutantSeldomPlaysUnderTheOpponentsWinningCell) {
    Solver solver(8, false);
    int under = 0, tries = 0;
    for (const char* moves : {"657445516", "57533655156", "2777451111435", "42461524734", "2172217633"}) {
        const Position p = pos(moves);
        ASSERT_FALSE(p.canWinNext() || (p.possible() & p.opponentWinningCells())) << moves;
        const Position::Bits below = p.possible() & (p.opponentWinningCells() >> 1);
        ASSERT_TRUE(below) << moves;
        for (std::uint64_t seed = 0; seed < 200; ++seed, ++tries) {
            std::mt19937_64 rng(seed);
            if (inColumns(below, *chooseMove(solver, p, Level::debutant, rng))) ++under;
        }
    }
    EXPECT_LE(under, tries / 4);
}

// From the empty board it plays every column, the middle one most, the edges least.
TEST(Levels, DebutantPrefersTheMiddleWithoutAlwaysPlayingIt) {
    Solver solver(8, false);
    std::array<int, kWidth> count{};
    for (std::uint64_t seed = 0; seed < 700; ++seed) {
        std::mt19937_64 rng(seed);
        ++count[static_cast<std::size_t>(*chooseMove(solver, Position{}, Level::debutant, rng))];
    }
    for (int c = 0; c < kWidth; ++c)
        EXPECT_GT(count[static_cast<std::size_t>(c)], 0) << c;
    for (int c : {0, 1, 2, 4, 5, 6})
        EXPECT_GT(count[3], count[static_cast<std::size_t>(c)]) << c;
    for (int c : {1, 2, 4, 5})
        EXPECT_GT(count[static_cast<std::size_t>(c)], std::max(count[0], count[6]) / 2) << c;
    EXPECT_LT(count[3], 700 / 2);
}

// Making three on the bottom row with both ends free wins: moyen sees it.
TEST(Levels, MoyenSeesADoubleThreatItCanMake) {
    Solver solver(8, false);
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        std::mt19937_64 rng(seed);
        const int m = *chooseMove(solver, pos("3344"), Level::moyen, rng);
        EXPECT_TRUE(m == 1 || m == 4) << m;
    }
}

TEST(Levels, ParfaitPlaysAMoveOfTheExactScore) {
    Solver solver(16, false);
    for (const char* moves : {"274552224131661", "5455174361263362", "2531276566711153", "6614446666373154",
                              "37313333717124171162542"}) {
        const Position p = pos(moves);
        const int exact = solver.solve(p).score;
        const Analysis a = solver.analyse(p);
        for (std::uint64_t seed = 0; seed < 12; ++seed) {
            std::mt19937_64 rng(seed);
            // No budget reaches parfait: it stays exact whatever it is given.
            const auto m = chooseMove(solver, p, Level::parfait, rng, {}, kNoExactSearch);
            ASSERT_TRUE(m);
            EXPECT_EQ(a.scores[static_cast<std::size_t>(*m)], exact) << moves;
        }
    }
}

// fort's slips are rare and never throw away a win at once.
TEST(Levels, FortMostlyPlaysABestMove) {
    Solver solver(16, false);
    int best = 0, tries = 0;
    for (const char* moves : kMiddleGames) {
        const Position p = pos(moves);
        const Analysis a = solver.analyse(p);
        const int top = **std::max_element(a.scores.begin(), a.scores.end());
        for (std::uint64_t seed = 0; seed < 50; ++seed, ++tries) {
            std::mt19937_64 rng(seed);
            const Choice c = choose(solver, p, Level::fort, rng, {}, kNoLimit);
            ASSERT_TRUE(c.column);
            EXPECT_TRUE(c.exact);
            EXPECT_FALSE(c.cut);
            if (a.scores[static_cast<std::size_t>(*c.column)] == top) ++best;
        }
    }
    EXPECT_GE(best, tries * 3 / 4);
    EXPECT_LT(best, tries);
}

// When fort slips, it never slips into a loss the opponent completes within four of its own moves
// (a searching player finds those), where a move without such a loss exists.
TEST(Levels, FortNeverSlipsIntoALossWithinFourMoves) {
    Solver solver(16, false);
    int quickLossesOffered = 0;
    for (const char* moves : {"274552224131661", "5455174361263362", "2531276566711153", "6614446666373154",
                              "37313333717124171162542"}) {
        const Position p = pos(moves);
        const Analysis a = solver.analyse(p);
        // The opponent's moves to its win after each column; none for a column that does not lose.
        std::array<int, kWidth> toLoss{};
        bool slowExists = false;
        for (int c = 0; c < kWidth; ++c) {
            const auto& e = a.scores[static_cast<std::size_t>(c)];
            if (!e) continue;
            Position q = p;
            q.play(c);
            toLoss[static_cast<std::size_t>(c)] = *e < 0 ? winScore(q) + *e + 1 : 0;
            const bool quick = *e < 0 && toLoss[static_cast<std::size_t>(c)] <= 4;
            quickLossesOffered += quick;
            slowExists = slowExists || !quick;
        }
        if (!slowExists) continue;
        for (std::uint64_t seed = 0; seed < 100; ++seed) {
            std::mt19937_64 rng(seed);
            const Choice c = choose(solver, p, Level::fort, rng, {}, kNoLimit);
            ASSERT_TRUE(c.column);
            const int loss = toLoss[static_cast<std::size_t>(*c.column)];
            EXPECT_TRUE(loss == 0 || loss > 4) << moves << " column " << *c.column + 1 << " lost in " << loss;
        }
    }
    // The positions offer such losses: the rule is put to the test.
    EXPECT_GT(quickLossesOffered, 0);
}

// A weaker level gives away more score on average: each is a step down from the one above.
TEST(Levels, EachLevelLosesMoreScoreThanTheOneAbove) {
    Solver solver(16, false);
    double previousLoss = -1;
    for (Level level : {Level::parfait, Level::fort, Level::moyen, Level::debutant}) {
        double loss = 0;
        std::mt19937_64 rng(7);
        for (const char* moves : kMiddleGames) {
            const Position p = pos(moves);
            const Analysis a = solver.analyse(p);
            const int best = **std::max_element(a.scores.begin(), a.scores.end());
            for (int i = 0; i < 200; ++i)
                loss += best -
                        *a.scores[static_cast<std::size_t>(*chooseMove(solver, p, level, rng, {}, kNoLimit))];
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
    for (Level level : kLevels)
        EXPECT_FALSE(chooseMove(solver, pos("274552224131661"), level, rng, source.get_token()))
            << int(level);
}

// Cut short, fort still plays what its depth-limited search finds: the same move for the same
// generator, a win it can force within its horizon, never a move that lets the opponent win at once.
TEST(Levels, FortWithoutTimeForTheExactSearchPlaysASensibleMove) {
    Solver solver(8, false);
    const struct {
        const char* moves;
        Position::Bits wanted; // the columns of a forced win, or 0
    } cases[] = {
        {"3344", Position::columnMask(1) | Position::columnMask(4)},
        {"", 0},
        {"44", 0},
        {"657445516", 0},
        {"42461524734", 0},
        {"2172217633", 0},
    };
    for (const auto& c : cases) {
        const Position p = pos(c.moves);
        for (std::uint64_t seed = 0; seed < 6; ++seed) {
            std::mt19937_64 rng(seed), again(seed);
            const Choice choice = choose(solver, p, Level::fort, rng, {}, kNoExactSearch);
            ASSERT_TRUE(choice.column) << c.moves;
            EXPECT_TRUE(choice.cut);
            EXPECT_FALSE(choice.exact);
            EXPECT_EQ(choose(solver, p, Level::fort, again, {}, kNoExactSearch).column, choice.column);
            const int m = *choice.column;
            ASSERT_TRUE(p.canPlay(m));
            EXPECT_TRUE(inColumns(p.nonLosingMoves(), m)) << c.moves << " played " << m;
            if (c.wanted) {
                EXPECT_TRUE(inColumns(c.wanted, m)) << c.moves << " played " << m;
            }
        }
    }
}

// Early in a game without the book, no exact search ends within a millisecond: the move comes
// from the depth-limited search, whatever the machine's speed.
TEST(Levels, FortOutOfTimePlaysALegalMoveThatDoesNotLoseAtOnce) {
    Solver solver(8, false);
    for (const char* moves : {"", "4", "4453", "3344", "657445516"}) {
        const Position p = pos(moves);
        std::mt19937_64 rng(3);
        const Choice choice = choose(solver, p, Level::fort, rng, {}, Budget{std::chrono::milliseconds(1)});
        ASSERT_TRUE(choice.column) << moves;
        EXPECT_TRUE(choice.cut) << moves;
        EXPECT_TRUE(inColumns(p.nonLosingMoves(), *choice.column)) << moves;
    }
}

} // namespace

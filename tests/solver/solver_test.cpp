#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "solver/solver.h"

using namespace aligno::solver;

namespace {

// Checked builds (sanitizers, Debug) run some tens of times slower: they take every k-th position.
#ifdef ALIGNO_SAMPLED
constexpr bool kSampled = true;
#else
constexpr bool kSampled = false;
#endif

Position pos(std::string_view moves) {
    auto p = Position::fromMoves(moves);
    EXPECT_TRUE(p) << moves;
    return p ? *p : Position{};
}

struct SetCase {
    const char* file;
    int stride;        // every stride-th line
    int sampledStride; // the same in checked builds
    int limit;         // at most this many positions (-1: all)
    int threads = 1;
};

class TestSet : public ::testing::TestWithParam<SetCase> {};

// Every position of the end and middle sets, and a sample of the beginning sets, against the
// published scores.
TEST_P(TestSet, ScoresMatchThePublishedOnes) {
    const SetCase c = GetParam();
    std::ifstream in(std::string(ALIGNO_POSITIONS_DIR) + "/" + c.file);
    ASSERT_TRUE(in) << c.file;
    Solver solver(16, false, c.threads);
    const int stride = kSampled ? c.sampledStride : c.stride;
    const int limit = kSampled && c.limit > 0 ? std::min(c.limit, 3) : c.limit;
    std::string line;
    int index = 0, checked = 0;
    while (std::getline(in, line)) {
        if (index++ % stride != 0) continue;
        if (limit >= 0 && checked >= limit) break;
        const auto blank = line.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        const Position p = pos(line.substr(0, blank));
        EXPECT_EQ(solver.solve(p).score, std::stoi(line.substr(blank + 1))) << line;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Sets, TestSet,
                         ::testing::Values(SetCase{"Test_L3_R1", 1, 10, -1}, SetCase{"Test_L2_R1", 1, 10, -1},
                                           SetCase{"Test_L2_R2", 1, 50, -1}, SetCase{"Test_L1_R1", 5, 50, -1},
                                           SetCase{"Test_L1_R2", 50, 100, 8},
                                           // Large enough for the helpers to join.
                                           SetCase{"Test_L2_R2", 10, 100, -1, 4},
                                           SetCase{"Test_L1_R2", 100, 200, 4, 4},
                                           // More threads than processors, descheduled while others
                                           // settle the nodes above them.
                                           SetCase{"Test_L1_R2", 150, 300, 3, 24}),
                         [](const auto& i) {
                             return std::string(i.param.file) +
                                    (i.param.threads > 1 ? "_" + std::to_string(i.param.threads) + "_threads"
                                                         : "");
                         });

struct RuleCase {
    const char* name;
    const char* moves;
    int score;
};

// Small positions, each showing one rule of the score.
TEST(Rules, HandMadePositions) {
    const RuleCase cases[] = {
        {"immediate_vertical_win", "121212", 18},
        {"immediate_horizontal_win", "112233", 18},
        {"slash_diagonal_win", "1223433454", 16},
        {"backslash_diagonal_win", "7665455434", 16},
        {"double_threat_forced_loss", "33445", -18},
        {"already_won_by_the_opponent", "1122334", -18},
        {"full_board_draw", "126613431456475467333341527215612225546777", 0},
        {"last_cell_left", "12661343145647546733334152721561222554677", 0},
    };
    Solver solver(4, false);
    for (const RuleCase& c : cases) {
        EXPECT_EQ(solver.solve(pos(c.moves)).score, c.score) << c.name;
    }
}

TEST(Rules, EachDirectionMakesFour) {
    const struct {
        const char* moves;
        int col;
    } cases[] = {{"121212", 0}, {"112233", 3}, {"1223433454", 3}, {"7665455434", 3}};
    for (const auto& c : cases) {
        const Position p = pos(c.moves);
        for (int col = 0; col < kWidth; ++col) {
            EXPECT_EQ(p.isWinningMove(col), col == c.col) << c.moves << " column " << col + 1;
        }
        Position q = p;
        q.play(c.col);
        EXPECT_TRUE(q.isWon()) << c.moves;
    }
}

// The vector code that finds the threats of several moves at once, against the one-move code, on
// positions of every stage with every number of moves, all of them or some only within reach.
TEST(Rules, ThreatsOfSeveralMovesAtOnceAreThoseOfEachMove) {
    int checked = 0;
    for (const char* file : {"Test_L3_R1", "Test_L2_R1", "Test_L1_R1"}) {
        std::ifstream in(std::string(ALIGNO_POSITIONS_DIR) + "/" + file);
        ASSERT_TRUE(in) << file;
        std::string line;
        for (int i = 0; i < 100 && std::getline(in, line); ++i) {
            const std::string moves = line.substr(0, line.find(' '));
            const Position p = pos(moves);
            const Position::Bits playable = p.possible();
            std::array<Position::Bits, 8> columns{};
            int count = 0;
            // Columns dropped in turn from the left, so that every count of moves is met.
            for (int c = i % kWidth; c < kWidth; ++c) {
                if (p.canPlay(c)) columns[static_cast<std::size_t>(count++)] = Position::columnMask(c);
            }
            for (const Position::Bits reach : {~Position::Bits{0}, Position::Bits{0x5A5A5A5A5A5A5A5AULL}}) {
                std::array<Position::Bits, 8> cells{};
                std::array<Position::Bits, 8> counts{};
                p.threatsCells(playable, columns.data(), count, reach, cells.data(), counts.data());
                for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
                    const Position::Bits move = playable & columns[k];
                    EXPECT_EQ(cells[k], p.threatsCells(move) & ~move) << moves << " move " << k;
                    EXPECT_EQ(counts[k],
                              static_cast<Position::Bits>(Position::popcount(p.threatsCells(move) & reach)))
                        << moves << " move " << k;
                }
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 600);
}

TEST(Rules, FullColumnCannotBePlayed) {
    const Position p = pos("37313333717124171162542"); // columns 1 and 3 are full
    EXPECT_FALSE(p.canPlay(0));
    EXPECT_FALSE(p.canPlay(2));
    EXPECT_FALSE(p.isWinningMove(2));
    EXPECT_TRUE(p.canPlay(1));
    Solver solver(4, false);
    const Analysis a = solver.analyse(p);
    for (int c = 0; c < kWidth; ++c)
        EXPECT_EQ(a.scores[static_cast<std::size_t>(c)].has_value(), c != 0 && c != 2) << c;
    EXPECT_EQ(*std::max_element(a.scores.begin(), a.scores.end()), 3);
}

TEST(Rules, FinishedGamesHaveNoMoves) {
    Solver solver(4, false);
    for (const char* moves : {"1122334", "126613431456475467333341527215612225546777"}) {
        const Analysis a = solver.analyse(pos(moves));
        for (const auto& s : a.scores)
            EXPECT_FALSE(s) << moves;
    }
}

TEST(FromMoves, RefusesWhatNoGameCanReach) {
    const struct {
        const char* moves;
        const char* reason;
    } cases[] = {
        {"12a4", "caractère invalide « a » (coup 3), seuls 1 à 7 sont permis"},
        {"0", "caractère invalide « 0 » (coup 1), seuls 1 à 7 sont permis"},
        {"8", "caractère invalide « 8 » (coup 1), seuls 1 à 7 sont permis"},
        {"4\t", "caractère invalide de code 9 (coup 2), seuls 1 à 7 sont permis"},
        {"4444444", "colonne 4 pleine (coup 7)"},
        {"11223345", "partie déjà gagnée avant le coup 8"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Position::fromMoves(c.moves, &error)) << c.moves;
        EXPECT_EQ(error, c.reason) << c.moves;
        EXPECT_FALSE(Position::fromMoves(c.moves)) << "without a reason: " << c.moves;
    }
    EXPECT_TRUE(Position::fromMoves(""));
    EXPECT_EQ(Position::fromMoves("")->nbMoves(), 0);
}

TEST(FromBitboards, RejectsFloatingStonesAndWrongCounts) {
    const Position p = pos("445");
    EXPECT_TRUE(Position::fromBitboards(p.mover(), p.both()));
    EXPECT_EQ(Position::fromBitboards(p.mover(), p.both())->key(), p.key());
    const Position::Bits floating = Position::Bits{1} << 2; // column 1, third row, nothing below
    EXPECT_FALSE(Position::fromBitboards(p.mover(), p.both() | floating));
    EXPECT_FALSE(Position::fromBitboards(p.both() ^ p.mover(), p.both())); // the other side to move
    EXPECT_FALSE(Position::fromBitboards(p.mover() | Position::Bits{1} << 6, p.both())); // outside
}

// The score of each column is the opposite of the score of the position it leads to, and the best
// of them is the position's own score.
TEST(Analyse, AgreesWithSolve) {
    Solver solver(16, false);
    Solver other(16, false);
    // The last two: neighbouring columns far apart in score, which each column's search first
    // guesses to be its neighbour's.
    for (const char* moves : {"2252576253462244111563365343671351441", "274552224131661", "5455174361263362",
                              "6614446666373154", "33445", "47611556754127222", "64115442265757253615"}) {
        const Position p = pos(moves);
        const Analysis a = solver.analyse(p);
        ASSERT_FALSE(a.stopped);
        int best = -100;
        for (int c = 0; c < kWidth; ++c) {
            const auto& s = a.scores[static_cast<std::size_t>(c)];
            ASSERT_EQ(s.has_value(), p.canPlay(c)) << moves << " column " << c + 1;
            if (!s) continue;
            best = std::max(best, *s);
            if (p.isWinningMove(c)) {
                EXPECT_EQ(*s, winScore(p));
            } else {
                Position q = p;
                q.play(c);
                EXPECT_EQ(*s, -other.solve(q).score) << moves << " column " << c + 1;
            }
        }
        EXPECT_EQ(best, other.solve(p).score) << moves;
    }
}

// As the published counts do: a position won at once is the one position looked at.
TEST(Explored, AnImmediateWinCountsAsOnePosition) {
    Solver solver(16, false);
    for (const char* moves : {"1212127", "445566", "112233"}) {
        const Position p = pos(moves);
        ASSERT_TRUE(p.canWinNext()) << moves;
        const SolveResult r = solver.solve(p);
        EXPECT_EQ(r.score, winScore(p)) << moves;
        EXPECT_EQ(r.explored, 1u) << moves;
    }
}

TEST(Threads, SameScoreWithOneThreadOrMany) {
    Solver one(16, false, 1);
    Solver four(16, false, 4);
    for (const char* moves : {"32751571231557", "335662333565", "2416615552", "274552224131661"}) {
        const Position p = pos(moves);
        const SolveResult a = one.solve(p), b = four.solve(p);
        EXPECT_EQ(a.score, b.score) << moves;
        EXPECT_FALSE(b.stopped);
        EXPECT_EQ(one.analyse(p).scores, four.analyse(p).scores) << moves;
    }
}

int threadCount() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

// The helpers are made once, by the first search large enough to share, and live as long as
// their solver: later searches and analyses make none.
TEST(Threads, HelpersPersistBetweenSearchesAndEndWithTheirSolver) {
    // A first thread started and joined: ThreadSanitizer starts its own thread at that moment,
    // which must not be counted as the solver's.
    std::thread([] {}).join();
    const int before = threadCount();
    {
        Solver solver(16, false, 4);
        EXPECT_EQ(solver.solve(pos("274552224131661")).score, 0);
        const int during = threadCount();
        EXPECT_EQ(during, before + 3);
        for (const char* moves : {"2416615552", "5455174361263362", "33445"}) {
            solver.solve(pos(moves));
            solver.analyse(pos(moves));
            EXPECT_EQ(threadCount(), during) << moves;
        }
    }
    EXPECT_EQ(threadCount(), before);
}

TEST(Stop, EndsASearchQuickly) {
    for (int threads : {1, 3}) {
        Solver solver(16, false, threads);
        std::stop_source source;
        SolveResult r;
        std::chrono::steady_clock::time_point stoppedAt, endedAt;
        std::thread worker([&] {
            r = solver.solve(pos(""), source.get_token()); // far longer than this test waits
            endedAt = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stoppedAt = std::chrono::steady_clock::now();
        source.request_stop();
        worker.join();
        EXPECT_TRUE(r.stopped) << threads;
        EXPECT_GT(r.explored, 0u);
        // The limit is 50 ms; checked builds are slower, hence the margin.
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - stoppedAt).count(), 500)
            << threads;
    }
}

TEST(Stop, AStoppedSearchLeavesNoFalseEntry) {
    Solver solver(16, false);
    std::stop_source source;
    source.request_stop();
    const Position p = pos("2416615552");
    EXPECT_TRUE(solver.solve(p, source.get_token()).stopped);
    EXPECT_TRUE(solver.analyse(p, source.get_token()).stopped);
    EXPECT_EQ(solver.solve(p).score, 4);
}

// Pages of this process held in memory, from /proc/self/statm.
long residentPages() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident;
}

TEST(Table, LargeTableCostsNoMemoryBeforeItIsUsed) {
    const long before = residentPages();
    Solver solver(512, false);
    const long pageKiB = sysconf(_SC_PAGESIZE) / 1024;
    EXPECT_LT((residentPages() - before) * pageKiB, 32 * 1024);
    EXPECT_EQ(solver.solve(pos("2416615552")).score, 4);
}

// The part of the table in use grows with the searches' work: what was stored before it grew is
// still found, and what is stored after it too.
TEST(Table, EntriesStoredBeforeThePartInUseGrowsAreStillFound) {
    TranspositionTable table(64);
    std::vector<std::uint64_t> keys;
    for (const char* moves : {"4453", "2416615552", "274552224131661", "1", "7777"})
        keys.push_back(pos(moves).key());
    for (std::size_t i = 0; i < keys.size(); ++i)
        table.put(keys[i], static_cast<int>(i) - 2, TranspositionTable::lower, static_cast<int>(i), 1000);
    table.noteWork(std::uint64_t{1} << 20); // more positions than the first part has buckets
    const std::uint64_t later = pos("3333").key();
    table.put(later, 7, TranspositionTable::exact, 3, 1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TranspositionTable::Entry e = table.get(keys[i]);
        EXPECT_EQ(e.bound, TranspositionTable::lower) << i;
        EXPECT_EQ(e.score, static_cast<int>(i) - 2) << i;
        EXPECT_EQ(e.move, static_cast<int>(i)) << i;
    }
    EXPECT_EQ(table.get(later).score, 7);
    EXPECT_EQ(table.get(later).bound, TranspositionTable::exact);
    EXPECT_EQ(table.get(pos("12").key()).bound, TranspositionTable::none);
}

TEST(Table, TableBeyondTheAddressSpaceThrowsBadAlloc) {
    EXPECT_THROW(Solver(std::size_t{1} << 27, false), std::bad_alloc); // 128 TiB
}

} // namespace

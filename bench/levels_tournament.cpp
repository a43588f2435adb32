// The computer's levels against each other from random 4-move openings (each opening played twice,
// sides swapped), and scripted players (a casual one, a novice, a four-ply searcher) against the
// levels from the empty board, starters alternating. Prints the results beside their goals, the moves whose
// exact search ran out of time, fort's slips (moves of a worse outcome than its best, among those it chose
// knowing every exact score) and the move times.
//   bench_levels_tournament [GAMES per pair (200)] [SEED (1)] [JOBS: games at a time (1)]
//                           [BUDGET: fort's exact search in ms (800), "inf" for no limit] [PAIRS: "4569"]
// With "inf" every game follows from the seed alone; with a time limit, only the moves cut differ.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ladder_players.h"
#include "solver/levels.h"

using namespace aligno::solver;

namespace {

// Takes a win, blocks a one-move threat, never plays under the opponent's winning cell while another
// move exists, and otherwise plays the column nearest the middle, at random among equals.
int casualMove(const Position& p, std::mt19937_64& rng) {
    std::vector<int> cols;
    auto among = [&](Position::Bits cells) {
        cols.clear();
        for (int c = 0; c < kWidth; ++c)
            if (cells & Position::columnMask(c)) cols.push_back(c);
        return !cols.empty();
    };
    const Position::Bits possible = p.possible();
    if (!among(possible & p.winningCells()) && !among(possible & p.opponentWinningCells()) &&
        !among(possible & ~(p.opponentWinningCells() >> 1)))
        among(possible);
    const auto far = [](int c) { return std::abs(c - kWidth / 2); };
    const int nearest =
        far(*std::min_element(cols.begin(), cols.end(), [&](int x, int y) { return far(x) < far(y); }));
    std::erase_if(cols, [&](int c) { return far(c) != nearest; });
    return cols[std::uniform_int_distribution<std::size_t>(0, cols.size() - 1)(rng)];
}

const char* name(Level l) {
    switch (l) {
    case Level::debutant:
        return "débutant";
    case Level::moyen:
        return "moyen";
    case Level::fort:
        return "fort";
    case Level::parfait:
        return "parfait";
    }
    return "?";
}

enum class Script : std::uint8_t { none, casual, novice, fourPly };

struct Side {
    Script script;
    Level level; // when script is none
    bool is(Level l) const { return script == Script::none && level == l; }
    std::string label() const {
        switch (script) {
        case Script::casual:
            return "casual";
        case Script::novice:
            return "novice";
        case Script::fourPly:
            return "four-ply";
        case Script::none:
            break;
        }
        return name(level);
    }
};

struct MoveStats {
    std::vector<double> ms;
    int cut = 0;
    int exact = 0;
    int slips = 0;
};

struct Options {
    int games = 200;
    std::uint64_t seed = 1;
    int jobs = 1;
    Budget budget;
    std::string only; // only the pairs of these numbers (1 for the first printed), for tuning
};

Options parse(int argc, char** argv) {
    Options o;
    if (argc > 1) o.games = std::atoi(argv[1]);
    if (argc > 2) o.seed = std::strtoull(argv[2], nullptr, 10);
    o.jobs = std::clamp(argc > 3 ? std::atoi(argv[3]) : 1, 1, 64);
    if (argc > 4)
        o.budget.exact = std::strcmp(argv[4], "inf") == 0 ? Budget::unlimited
                                                          : std::chrono::milliseconds(std::atoll(argv[4]));
    if (argc > 5) o.only = argv[5];
    return o;
}

// What every game of the run adds to: the levels' move figures, and whether a book was found.
struct Tally {
    std::mutex m;
    std::map<Level, MoveStats> stats;
    std::atomic<bool> withBook{false};
};

// A slip: a move of a worse outcome (win, draw, loss) than the best. Only asked where fort solved
// every column, so that asking again costs nothing.
bool isSlip(Solver& solver, const Position& p, int c) {
    const Analysis all = solver.analyse(p);
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    int top = -kCells;
    for (const auto& v : all.scores)
        if (v) top = std::max(top, *v);
    return sign(*all.scores[static_cast<std::size_t>(c)]) < sign(top);
}

int moveOf(const Side& s, Solver& solver, const Position& p, std::mt19937_64& rng, const Budget& budget,
           Tally& tally) {
    switch (s.script) {
    case Script::casual:
        return casualMove(p, rng);
    case Script::novice:
        return aligno::bench::noviceMove(p, rng);
    case Script::fourPly:
        return aligno::bench::fourPlyMove(p, rng);
    case Script::none:
        break;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const Choice choice = choose(solver, p, s.level, rng, {}, budget);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const int c = *choice.column;
    const bool slip = s.level == Level::fort && choice.exact && isSlip(solver, p, c);
    std::lock_guard lock(tally.m);
    MoveStats& st = tally.stats[s.level];
    if (choice.exact) ++st.exact;
    if (slip) ++st.slips;
    st.ms.push_back(ms);
    if (choice.cut) ++st.cut;
    return c;
}

// Plays from p to the end: +1 when `first` (to move in p) wins, -1 when `second` wins, 0 for a draw.
int playOut(Position p, const Side& first, const Side& second, Solver& solver, std::mt19937_64& rng,
            const Budget& budget, Tally& tally) {
    const int firstParity = p.nbMoves() % 2;
    while (!p.isFull()) {
        const bool firstMoves = p.nbMoves() % 2 == firstParity;
        const int c = moveOf(firstMoves ? first : second, solver, p, rng, budget, tally);
        if (p.isWinningMove(c)) return firstMoves ? 1 : -1;
        p.play(c);
    }
    return 0;
}

struct Pair {
    Side a, b;
    bool fromEmpty;   // else from random four-token openings, each played twice with the sides swapped
    double low, high; // the goal for a's share
    bool ofGames;     // the goal judges a's share of all games, else of the decided ones
};

void runPair(const Pair& pair, int index, const Options& o, Tally& tally) {
    std::atomic<int> next{0}, w{0}, d{0}, l{0}, parfaitSafe{0}, parfaitLost{0};
    auto work = [&] {
        Solver solver(128, true, 1);
        if (solver.book()) tally.withBook = true;
        for (int g; (g = next.fetch_add(1)) < o.games;) {
            const auto mix = [&](std::uint64_t k) {
                return o.seed * 1000003 + static_cast<std::uint64_t>(index) * 100003 + k;
            };
            std::mt19937_64 rng(mix(static_cast<std::uint64_t>(g)));
            Position p;
            if (!pair.fromEmpty) {
                std::mt19937_64 opening(mix(1u << 30 | static_cast<std::uint64_t>(g / 2)));
                for (int i = 0; i < 4; ++i) {
                    int c;
                    do
                        c = std::uniform_int_distribution<int>(0, kWidth - 1)(opening);
                    while (!p.canPlay(c));
                    p.play(c);
                }
            }
            // Side a plays the next move in even games, side b in odd ones.
            const bool aFirst = g % 2 == 0;
            const Side& first = aFirst ? pair.a : pair.b;
            const Side& second = aFirst ? pair.b : pair.a;
            // Whether parfait's side starts from a won or drawn position, if it plays.
            bool parfaitStartsSafe = false;
            for (const Side* s : {&first, &second})
                if (s->is(Level::parfait)) {
                    const int v = solver.solve(p).score;
                    parfaitStartsSafe = (s == &first ? v : -v) >= 0;
                }
            const int firstResult = playOut(p, first, second, solver, rng, o.budget, tally);
            const int result = aFirst ? firstResult : -firstResult; // +1: side a won, -1: side b won
            (result > 0 ? w : result < 0 ? l : d)++;
            if (parfaitStartsSafe) {
                ++parfaitSafe;
                if (result == (pair.a.is(Level::parfait) ? -1 : 1)) ++parfaitLost;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int j = 0; j < o.jobs; ++j)
        pool.emplace_back(work);
    for (auto& t : pool)
        t.join();
    const double decided = w + l ? 100.0 * w / (w + l) : 0.0;
    const double ofAll = 100.0 * w / o.games;
    const double judged = pair.ofGames ? ofAll : decided;
    const std::string label = pair.a.label() + " vs " + pair.b.label();
    std::printf("  %-22s %6d %6d %6d %9.1f%% %8.1f%%   %.0f-%.0f %% of %s%s\n", label.c_str(), w.load(),
                d.load(), l.load(), decided, ofAll, pair.low, pair.high, pair.ofGames ? "games" : "decided",
                judged < pair.low || judged > pair.high ? "  (off)" : "");
    if (parfaitSafe > 0)
        std::printf("  %-22s parfait started from a won or drawn position %d times, lost %d of them\n", "",
                    parfaitSafe.load(), parfaitLost.load());
    std::fflush(stdout);
}

void printMoveTimes(Tally& tally) {
    std::printf("\n  %-10s %8s %8s %8s %9s %10s %9s\n", "Move time", "moves", "cut", "slips", "mean ms",
                "median ms", "worst ms");
    for (auto& [lv, s] : tally.stats) {
        std::sort(s.ms.begin(), s.ms.end());
        double sum = 0;
        for (double v : s.ms)
            sum += v;
        const std::string slips =
            lv == Level::fort ? std::to_string(s.slips) + "/" + std::to_string(s.exact) : "";
        std::printf("  %-10s %8zu %8d %8s %9.1f %10.1f %9.1f\n", name(lv), s.ms.size(), s.cut, slips.c_str(),
                    sum / static_cast<double>(s.ms.size()), s.ms[s.ms.size() / 2], s.ms.back());
    }
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const auto level = [](Level l) { return Side{Script::none, l}; };
    const Side casual{Script::casual, Level::debutant}, novice{Script::novice, Level::debutant},
        fourPly{Script::fourPly, Level::debutant};
    const std::vector<Pair> pairs{
        {level(Level::parfait), level(Level::fort), false, 60, 85, false},
        {level(Level::fort), level(Level::moyen), false, 60, 85, false},
        {level(Level::moyen), level(Level::debutant), false, 60, 85, false},
        {casual, level(Level::debutant), true, 50, 70, true},
        {casual, level(Level::moyen), true, 10, 40, true},
        {casual, level(Level::fort), true, 0, 100, true},
        {novice, level(Level::debutant), true, 50, 70, true},
        {fourPly, level(Level::moyen), true, 40, 70, true},
        {level(Level::fort), fourPly, true, 80, 100, true},
    };
    Tally tally;
    std::printf("  %-22s %6s %6s %6s %10s %9s   %s\n", "Pair", "wins", "draws", "losses", "decided %",
                "games %", "goal for the first");
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (o.only.empty() || o.only.find(static_cast<char>('1' + i)) != std::string::npos)
            runPair(pairs[i], static_cast<int>(i), o, tally);
    if (!tally.stats.empty()) printMoveTimes(tally);
    std::printf("  (%d games per pair, seed %llu, %d games at a time, one search thread each, 128 MiB table, "
                "fort's exact search %s%s)\n",
                o.games, static_cast<unsigned long long>(o.seed), o.jobs,
                o.budget.exact == Budget::unlimited
                    ? "unlimited"
                    : (std::to_string(o.budget.exact.count()) + " ms").c_str(),
                tally.withBook ? ", with the book" : ", no book found");
    return 0;
}

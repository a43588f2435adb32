// Games between neighbouring levels from random 4-move openings, starters alternating, and the
// simple player (takes an immediate win, blocks an immediate threat, otherwise random) against
// débutant and against parfait starting from the empty board. Prints results and move times.
//   bench_levels_tournament [GAMES per pair (1000)] [SEED] [JOBS: games played at a time (1)]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "solver/levels.h"

using namespace aligno::solver;

namespace {

using Player = std::function<int(const Position&)>;

struct Times {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
};

int simpleMove(const Position& p, std::mt19937_64& rng) {
    for (int c = 0; c < kWidth; ++c)
        if (p.isWinningMove(c)) return c;
    const Position::Bits block = p.possible() & p.opponentWinningCells();
    std::vector<int> cols;
    for (int c = 0; c < kWidth; ++c)
        if ((block ? block : p.possible()) & Position::columnMask(c)) cols.push_back(c);
    return cols[std::uniform_int_distribution<std::size_t>(0, cols.size() - 1)(rng)];
}

// +1 when `first` wins, -1 when `second` wins, 0 for a draw.
int play(Position p, const Player& first, const Player& second) {
    const bool firstToMove = p.nbMoves() % 2 == 0;
    while (!p.isFull()) {
        const bool firstMoves = (p.nbMoves() % 2 == 0) == firstToMove;
        const int c = firstMoves ? first(p) : second(p);
        if (p.isWinningMove(c)) return firstMoves ? 1 : -1;
        p.play(c);
    }
    return 0;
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

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int jobs = std::max(1, argc > 3 ? std::atoi(argv[3]) : 1);
    std::mutex m;
    std::map<Level, Times> times;
    bool withBook = false;

    // One game, reproducible from (seed, match, game) whatever thread plays it.
    struct Side {
        bool simple;
        Level level;
    };
    auto playGame = [&](Solver& solver, int matchIndex, int g, Side strong, Side weak, bool fromEmpty,
                        bool strongStarts) {
        std::mt19937_64 rng(seed * 1000003 + static_cast<std::uint64_t>(matchIndex) * 10007 +
                            static_cast<std::uint64_t>(g));
        auto player = [&](Side side) -> Player {
            if (side.simple) return [&](const Position& p) { return simpleMove(p, rng); };
            return [&, side](const Position& p) {
                const auto t0 = std::chrono::steady_clock::now();
                const int c = *chooseMove(solver, p, side.level, rng);
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                std::lock_guard lock(m);
                times[side.level].add(ms);
                return c;
            };
        };
        Position start;
        while (!fromEmpty) {
            start = Position{};
            for (int i = 0; i < 4; ++i) {
                std::vector<int> cols;
                for (int c = 0; c < kWidth; ++c)
                    if (start.canPlay(c)) cols.push_back(c);
                start.play(cols[std::uniform_int_distribution<std::size_t>(0, cols.size() - 1)(rng)]);
            }
            if (!start.isWon()) break;
        }
        const bool strongFirst = strongStarts || g % 2 == 0;
        return strongFirst ? play(start, player(strong), player(weak))
                           : -play(start, player(weak), player(strong));
    };

    std::printf("  %-34s %6s %6s %6s %10s   %s\n", "Pair (stronger first)", "wins", "draws", "losses",
                "decided %", "goal");
    int matchIndex = 0;
    auto match = [&](const std::string& label, Side strong, Side weak, const char* goal, bool fromEmpty,
                     bool strongStarts) {
        const int index = matchIndex++;
        std::atomic<int> next{0}, w{0}, d{0}, l{0};
        auto work = [&] {
            Solver solver(256, true, 1);
            if (solver.book()) withBook = true;
            for (int g; (g = next.fetch_add(1)) < games;) {
                const int r = playGame(solver, index, g, strong, weak, fromEmpty, strongStarts);
                (r > 0 ? w : r < 0 ? l : d)++;
            }
        };
        std::vector<std::thread> pool;
        for (int j = 0; j < jobs; ++j)
            pool.emplace_back(work);
        for (auto& t : pool)
            t.join();
        std::printf("  %-34s %6d %6d %6d %9.1f%%   %s\n", label.c_str(), w.load(), d.load(), l.load(),
                    w + l ? 100.0 * w / (w + l) : 0.0, goal);
        std::fflush(stdout);
    };
    const Level order[] = {Level::parfait, Level::fort, Level::moyen, Level::debutant};
    for (int i = 0; i + 1 < 4; ++i) {
        match(std::string(name(order[i])) + " vs " + name(order[i + 1]), {false, order[i]},
              {false, order[i + 1]}, ">= 65 % of decided", false, false);
    }
    match("débutant vs simple player", {false, Level::debutant}, {true, Level::debutant},
          "simple wins >= 30 % of decided", false, false);
    match("parfait (starts, empty) vs simple", {false, Level::parfait}, {true, Level::parfait},
          "simple never wins", true, true);

    std::printf("\n  %-12s %10s %10s %10s %10s   %s\n", "Move time", "moves", "mean ms", "median ms",
                "worst ms", "goal");
    for (auto& [lv, t] : times) {
        std::sort(t.ms.begin(), t.ms.end());
        double sum = 0;
        for (double v : t.ms)
            sum += v;
        std::printf("  %-12s %10zu %10.1f %10.1f %10.1f   %s\n", name(lv), t.ms.size(),
                    sum / static_cast<double>(t.ms.size()), t.ms[t.ms.size() / 2], t.ms.back(),
                    lv == Level::parfait ? "< 1000 ms" : "< 500 ms");
    }
    std::printf(
        "  (%d games per pair, seed %llu, %d games at a time, one search thread each, 256 MiB table%s)\n",
        games, static_cast<unsigned long long>(seed), jobs, withBook ? ", with the book" : ", no book found");
    return 0;
}

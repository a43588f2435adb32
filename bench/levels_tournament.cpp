// Games between neighbouring levels from random 4-move openings, starters alternating, and the
// simple player (takes an immediate win, blocks an immediate threat, otherwise random) against
// débutant and against parfait starting from the empty board. Prints results and move times.
//   bench_levels_tournament [GAMES per pair (1000)] [SEED]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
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
    Solver solver(256, true, 1);
    std::mt19937_64 rng(seed);
    std::map<Level, Times> times;
    auto level = [&](Level l) -> Player {
        return [&, l](const Position& p) {
            const auto t0 = std::chrono::steady_clock::now();
            const int c = *chooseMove(solver, p, l, rng);
            times[l].add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            return c;
        };
    };
    const Player simple = [&](const Position& p) { return simpleMove(p, rng); };
    auto opening = [&] {
        for (;;) {
            Position p;
            for (int i = 0; i < 4; ++i) {
                std::vector<int> cols;
                for (int c = 0; c < kWidth; ++c)
                    if (p.canPlay(c)) cols.push_back(c);
                p.play(cols[std::uniform_int_distribution<std::size_t>(0, cols.size() - 1)(rng)]);
            }
            if (!p.isWon()) return p;
        }
    };
    std::printf("  %-30s %6s %6s %6s %10s   %s\n", "Pair (stronger first)", "wins", "draws", "losses",
                "decided %", "goal");
    auto match = [&](const char* label, const Player& strong, const Player& weak, const char* goal,
                     bool fromEmpty, bool strongStarts) {
        int w = 0, d = 0, l = 0;
        for (int g = 0; g < games; ++g) {
            const Position start = fromEmpty ? Position{} : opening();
            const bool strongFirst = strongStarts || g % 2 == 0;
            const int r = strongFirst ? play(start, strong, weak) : -play(start, weak, strong);
            (r > 0 ? w : r < 0 ? l : d)++;
        }
        std::printf("  %-30s %6d %6d %6d %9.1f%%   %s\n", label, w, d, l, w + l ? 100.0 * w / (w + l) : 0.0,
                    goal);
        std::fflush(stdout);
    };
    const Level order[] = {Level::parfait, Level::fort, Level::moyen, Level::debutant};
    for (int i = 0; i + 1 < 4; ++i) {
        const std::string label = std::string(name(order[i])) + " vs " + name(order[i + 1]);
        match(label.c_str(), level(order[i]), level(order[i + 1]), ">= 65 % of decided", false, false);
    }
    match("débutant vs simple player", level(Level::debutant), simple, "simple wins >= 30 % of decided",
          false, false);
    match("parfait (starts, empty) vs simple", level(Level::parfait), simple, "simple never wins", true,
          true);

    std::printf("\n  %-12s %10s %10s %10s %10s   %s\n", "Move time", "moves", "mean ms", "median ms",
                "worst ms", "goal");
    for (auto& [l, t] : times) {
        std::sort(t.ms.begin(), t.ms.end());
        double sum = 0;
        for (double v : t.ms)
            sum += v;
        std::printf("  %-12s %10zu %10.1f %10.1f %10.1f   %s\n", name(l), t.ms.size(),
                    sum / static_cast<double>(t.ms.size()), t.ms[t.ms.size() / 2], t.ms.back(),
                    l == Level::parfait ? "< 1000 ms" : "< 500 ms");
    }
    std::printf("  (%d games per pair, seed %llu, one thread, 256 MiB table%s)\n", games,
                static_cast<unsigned long long>(seed), solver.book() ? ", with the book" : ", no book found");
    return 0;
}

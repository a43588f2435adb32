// The computer's levels against each other from random 4-move openings (each opening played twice,
// sides swapped), and a casual player's script against the levels from the empty board, starters
// alternating. Prints the results beside their goals, the moves whose exact search ran out of time,
// fort's slips (moves of a worse outcome than its best, among those it chose knowing every exact
// score) and the move times.
//   bench_levels_tournament [GAMES per pair (200)] [SEED (1)] [JOBS: games at a time (1)]
//                           [BUDGET: fort's exact search in ms (800), "inf" for no limit] [PAIRS: "456"]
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

struct Side {
    bool casual;
    Level level;
    std::string label() const { return casual ? "casual" : name(level); }
};

struct MoveStats {
    std::vector<double> ms;
    int cut = 0;
    int exact = 0;
    int slips = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const int jobs = std::clamp(argc > 3 ? std::atoi(argv[3]) : 1, 1, 64);
    Budget budget;
    if (argc > 4) {
        budget.exact = std::strcmp(argv[4], "inf") == 0 ? Budget::unlimited
                                                        : std::chrono::milliseconds(std::atoll(argv[4]));
    }
    // Only the pairs of these numbers (1 for the first printed), for tuning.
    const std::string only = argc > 5 ? argv[5] : "";
    std::mutex m;
    std::map<Level, MoveStats> stats;
    std::atomic<bool> withBook{false};

    std::printf("  %-22s %6s %6s %6s %10s %9s   %s\n", "Pair", "wins", "draws", "losses", "decided %",
                "games %", "goal for the first");
    int matchIndex = 0;
    // `goal` judges the first side's share: of the decided games, or of all games when `ofGames`.
    auto match = [&](Side a, Side b, bool fromEmpty, double low, double high, bool ofGames) {
        const int index = matchIndex++;
        if (!only.empty() && only.find(static_cast<char>('1' + index)) == std::string::npos) return;
        std::atomic<int> next{0}, w{0}, d{0}, l{0}, parfaitSafe{0}, parfaitLost{0};
        auto work = [&] {
            Solver solver(128, true, 1);
            if (solver.book()) withBook = true;
            for (int g; (g = next.fetch_add(1)) < games;) {
                const auto mix = [&](std::uint64_t k) {
                    return seed * 1000003 + static_cast<std::uint64_t>(index) * 100003 + k;
                };
                std::mt19937_64 rng(mix(static_cast<std::uint64_t>(g)));
                Position p;
                if (!fromEmpty) {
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
                const Side& firstSide = aFirst ? a : b;
                const Side& secondSide = aFirst ? b : a;
                int parfaitStart = -1; // the exact score for parfait's side at the start, if it plays
                for (const Side* s : {&firstSide, &secondSide}) {
                    if (!s->casual && s->level == Level::parfait) {
                        const int v = solver.solve(p).score;
                        parfaitStart = s == &firstSide ? v : -v;
                    }
                }
                const int moverParity = p.nbMoves() % 2;
                int result = 0; // +1: side a won, -1: side b won
                while (!p.isFull()) {
                    const bool firstMoves = p.nbMoves() % 2 == moverParity;
                    const Side& s = firstMoves ? firstSide : secondSide;
                    int c;
                    if (s.casual) {
                        c = casualMove(p, rng);
                    } else {
                        const auto t0 = std::chrono::steady_clock::now();
                        const Choice choice = choose(solver, p, s.level, rng, {}, budget);
                        const double ms =
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                                .count();
                        c = *choice.column;
                        // A slip: a move of a worse outcome (win, draw, loss) than the best. Only where
                        // fort solved every column, so that asking again costs nothing.
                        bool slip = false;
                        if (s.level == Level::fort && choice.exact) {
                            const Analysis all = solver.analyse(p);
                            const auto sign = [](int v) { return (v > 0) - (v < 0); };
                            int top = -kCells;
                            for (const auto& v : all.scores)
                                if (v) top = std::max(top, *v);
                            slip = sign(*all.scores[static_cast<std::size_t>(c)]) < sign(top);
                        }
                        std::lock_guard lock(m);
                        if (choice.exact) ++stats[s.level].exact;
                        if (slip) ++stats[s.level].slips;
                        stats[s.level].ms.push_back(ms);
                        if (choice.cut) ++stats[s.level].cut;
                    }
                    if (p.isWinningMove(c)) {
                        result = (firstMoves == aFirst) ? 1 : -1;
                        break;
                    }
                    p.play(c);
                }
                (result > 0 ? w : result < 0 ? l : d)++;
                if (parfaitStart >= 0) {
                    ++parfaitSafe;
                    const bool parfaitIsA = !a.casual && a.level == Level::parfait;
                    if (result == (parfaitIsA ? -1 : 1)) ++parfaitLost;
                }
            }
        };
        std::vector<std::thread> pool;
        for (int j = 0; j < jobs; ++j)
            pool.emplace_back(work);
        for (auto& t : pool)
            t.join();
        const double decided = w + l ? 100.0 * w / (w + l) : 0.0;
        const double ofAll = 100.0 * w / games;
        const double judged = ofGames ? ofAll : decided;
        const std::string pair = a.label() + " vs " + b.label();
        std::printf("  %-22s %6d %6d %6d %9.1f%% %8.1f%%   %.0f-%.0f %% of %s%s\n", pair.c_str(), w.load(),
                    d.load(), l.load(), decided, ofAll, low, high, ofGames ? "games" : "decided",
                    judged < low || judged > high ? "  (off)" : "");
        if (parfaitSafe > 0)
            std::printf("  %-22s parfait started from a won or drawn position %d times, lost %d of them\n",
                        "", parfaitSafe.load(), parfaitLost.load());
        std::fflush(stdout);
    };
    const Side casual{true, Level::debutant};
    match({false, Level::parfait}, {false, Level::fort}, false, 60, 85, false);
    match({false, Level::fort}, {false, Level::moyen}, false, 60, 85, false);
    match({false, Level::moyen}, {false, Level::debutant}, false, 60, 85, false);
    match(casual, {false, Level::debutant}, true, 50, 70, true);
    match(casual, {false, Level::moyen}, true, 10, 40, true);
    match(casual, {false, Level::fort}, true, 0, 100, true);

    std::printf("\n  %-10s %8s %8s %8s %9s %10s %9s\n", "Move time", "moves", "cut", "slips", "mean ms",
                "median ms", "worst ms");
    for (auto& [lv, s] : stats) {
        std::sort(s.ms.begin(), s.ms.end());
        double sum = 0;
        for (double v : s.ms)
            sum += v;
        const std::string slips =
            lv == Level::fort ? std::to_string(s.slips) + "/" + std::to_string(s.exact) : "";
        std::printf("  %-10s %8zu %8d %8s %9.1f %10.1f %9.1f\n", name(lv), s.ms.size(), s.cut, slips.c_str(),
                    sum / static_cast<double>(s.ms.size()), s.ms[s.ms.size() / 2], s.ms.back());
    }
    std::printf("  (%d games per pair, seed %llu, %d games at a time, one search thread each, 128 MiB table, "
                "fort's exact search %s%s)\n",
                games, static_cast<unsigned long long>(seed), jobs,
                budget.exact == Budget::unlimited ? "unlimited"
                                                  : (std::to_string(budget.exact.count()) + " ms").c_str(),
                withBook ? ", with the book" : ", no book found");
    return 0;
}

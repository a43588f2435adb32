// Times the analysis of every column, with the book, on positions of real-looking games, sampled
// at every move number from 0 to 30. Prints the worst and the median time, and per move number.
// The games are those of a simple player (takes an immediate win, blocks an immediate threat,
// otherwise random), or with NEAR, of two players who each play at random among the moves within
// NEAR points of the best one (the analysis timed gives the scores).
//   bench_solver_analyse [GAMES] [THREADS] [NEAR]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "solver/book.h"
#include "solver/solver.h"

using namespace aligno::solver;

namespace {

int simpleMove(const Position& p, std::mt19937_64& rng) {
    std::vector<int> moves;
    for (int c = 0; c < kWidth; ++c)
        if (p.isWinningMove(c)) return c;
    const Position::Bits block = p.possible() & p.opponentWinningCells();
    for (int c = 0; c < kWidth; ++c)
        if (block & Position::columnMask(c)) return c;
    for (int c = 0; c < kWidth; ++c)
        if (p.canPlay(c)) moves.push_back(c);
    return moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
}

// A move at random among those within `near` points of the best.
int nearBestMove(const Analysis& a, int near, std::mt19937_64& rng) {
    int best = -kCells;
    for (const auto& s : a.scores)
        if (s) best = std::max(best, *s);
    std::vector<int> moves;
    for (int c = 0; c < kWidth; ++c)
        if (const auto s = a.scores[static_cast<std::size_t>(c)]; s && *s >= best - near) moves.push_back(c);
    return moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
}

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 4;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 4;
    const int near = argc > 3 ? std::atoi(argv[3]) : -1;
    Solver solver(64, true, threads);
    const Book* book = solver.book();
    std::printf("  book: %s\n",
                book ? (book->path() + ", positions of up to " + std::to_string(book->maxMoves()) +
                        " tokens, " + std::to_string(book->size()) + " entries")
                           .c_str()
                     : "none found");
    std::mt19937_64 rng(2024);
    std::vector<std::vector<double>> byMove(31);
    std::vector<double> all;
    for (int g = 0; g < games; ++g) {
        Position p;
        while (p.nbMoves() <= 30 && !p.isWon() && !p.isFull()) {
            const auto t0 = std::chrono::steady_clock::now();
            const Analysis a = solver.analyse(p);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            byMove[static_cast<std::size_t>(p.nbMoves())].push_back(ms);
            all.push_back(ms);
            const int col = near >= 0 ? nearBestMove(a, near, rng) : simpleMove(p, rng);
            if (p.isWinningMove(col)) break;
            p.play(col);
        }
    }
    std::sort(all.begin(), all.end());
    char worst[64], median[64];
    std::snprintf(worst, sizeof worst, "%.1f ms", all.back());
    std::snprintf(median, sizeof median, "%.3f ms", all[all.size() / 2]);
    std::printf("  %-42s %-34s %s\n", "analyse, worst position", worst, "< 300 ms");
    std::printf("  %-42s %-34s %s\n", "analyse, median position", median, "< 1 ms");
    std::printf("  worst per move number (ms):");
    for (std::size_t n = 0; n < byMove.size(); ++n) {
        if (byMove[n].empty()) continue;
        std::printf(" %zu:%.0f", n, *std::max_element(byMove[n].begin(), byMove[n].end()));
    }
    std::printf("\n  (%d games %s, %d threads, %zu positions)\n", games,
                near >= 0 ? ("of moves within " + std::to_string(near) + " points of the best").c_str()
                          : "of a simple player",
                threads, all.size());
    return 0;
}

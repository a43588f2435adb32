// Times the analysis of every column, with the book, on positions of real-looking games, sampled
// at every move number from 0 to 30. Prints the worst and the median time, per token count, and
// the slowest positions with their moves and where their time went.
// The games are those of a simple player (takes an immediate win, blocks an immediate threat,
// otherwise random), or with NEAR, of two players who each play at random among the moves within
// NEAR points of the best one (the analysis timed gives the scores). With a negative SEED, the
// sampler the book's positions were not chosen by: each side plays a best move 7 times in 10 and
// otherwise any move at most NEAR points worse that keeps the outcome (a win stays a win, a draw a
// draw), seeded with -SEED, and every position is analysed from an empty table, as a fresh tool
// would (the emptying is not timed).
//   bench_solver_analyse [GAMES] [THREADS] [NEAR] [SLOWEST] [SEED]
// SLOWEST (default 0) positions are listed, each column of theirs solved again with a fresh table:
// whether the book holds the child, and the time of its search alone. Last, the time of a lookup
// in the book: of its own entries in a random order, and of their children (mostly absent).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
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

int sign(int s) {
    return (s > 0) - (s < 0);
}

// A best move 7 times in 10, otherwise any move within `near` points of the best that keeps its
// outcome.
int keepOutcomeMove(const Analysis& a, int near, std::mt19937_64& rng) {
    int best = -kCells;
    for (const auto& s : a.scores)
        if (s) best = std::max(best, *s);
    const bool top = std::uniform_int_distribution<int>(0, 9)(rng) < 7;
    std::vector<int> moves;
    for (int c = 0; c < kWidth; ++c) {
        const auto s = a.scores[static_cast<std::size_t>(c)];
        if (!s) continue;
        if (top ? *s == best : (*s >= best - near && sign(*s) == sign(best))) moves.push_back(c);
    }
    return moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Timed {
    double ms = 0;
    std::string moves; // columns from 1, as the tool reads them
    std::uint64_t explored = 0;
};

// Each column of the position solved alone, from a fresh table: where the analysis spent its time.
void explain(const Timed& t, int threads, const Book* book) {
    const Position p = *Position::fromMoves(t.moves);
    std::printf("    %8.1f ms  %2d tokens  %-30s", t.ms, p.nbMoves(),
                t.moves.empty() ? "(empty)" : t.moves.c_str());
    for (int c = 0; c < kWidth; ++c) {
        if (!p.canPlay(c) || p.isWinningMove(c)) continue;
        Position q = p;
        q.play(c);
        Solver fresh(64, true, threads);
        const auto t0 = std::chrono::steady_clock::now();
        fresh.solve(q);
        std::printf(" %d:%.0f%s", c + 1, msSince(t0), book && book->find(q) ? "b" : "");
    }
    std::printf("\n");
}

// The mean time of a lookup of each position, in microseconds; `found` counts the entries found.
double lookupMicroseconds(const Book& book, const std::vector<Position>& positions, std::size_t& found) {
    found = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (const Position& p : positions)
        found += book.find(p).has_value();
    return 1e3 * msSince(t0) / static_cast<double>(positions.size());
}

void timeLookups(const Book& book) {
    std::vector<std::uint64_t> words = book.words();
    std::mt19937_64 rng(3);
    std::shuffle(words.begin(), words.end(), rng);
    words.resize(std::min<std::size_t>(words.size(), 200000));
    std::vector<Position> entries, children;
    for (std::uint64_t w : words) {
        const Position p = *Book::fromKey(Book::wordKey(w));
        entries.push_back(p);
        for (int c = 0; c < kWidth; ++c)
            if (p.canPlay(c) && !p.isWinningMove(c)) {
                children.push_back(p);
                children.back().play(c);
            }
    }
    std::size_t hits = 0, childHits = 0;
    const double own = lookupMicroseconds(book, entries, hits);
    const double next = lookupMicroseconds(book, children, childHits);
    std::printf(
        "  book lookup: %.3f us (%zu of its entries at random, %zu found), %.3f us (their %zu children, "
        "%zu found)\n",
        own, entries.size(), hits, next, children.size(), childHits);
}

} // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 4;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 4;
    const int near = argc > 3 ? std::atoi(argv[3]) : -1;
    const int slowest = argc > 4 ? std::atoi(argv[4]) : 0;
    const long long seedArg = argc > 5 ? std::atoll(argv[5]) : 2024;
    const bool fresh = seedArg < 0;
    const auto seed = static_cast<std::uint64_t>(fresh ? -seedArg : seedArg);
    Solver solver(64, true, threads);
    const Book* book = solver.book();
    std::printf("  book: %s\n",
                book ? (book->path() + ", positions of up to " + std::to_string(book->maxMoves()) +
                        " tokens, " + std::to_string(book->size()) + " entries")
                           .c_str()
                     : "none found");
    std::mt19937_64 rng(seed);
    std::vector<std::vector<double>> byMove(31);
    std::vector<Timed> all;
    for (int g = 0; g < games; ++g) {
        Position p;
        std::string moves;
        while (p.nbMoves() <= 30 && !p.isWon() && !p.isFull()) {
            if (fresh) solver.reset();
            const auto t0 = std::chrono::steady_clock::now();
            const Analysis a = solver.analyse(p);
            const double ms = msSince(t0);
            byMove[static_cast<std::size_t>(p.nbMoves())].push_back(ms);
            all.push_back({ms, moves, a.explored});
            const int col = near < 0 ? simpleMove(p, rng)
                            : fresh  ? keepOutcomeMove(a, near, rng)
                                     : nearBestMove(a, near, rng);
            if (p.isWinningMove(col)) break;
            p.play(col);
            moves.push_back(static_cast<char>('1' + col));
        }
    }
    // Positions explored, which the machine's load does not move.
    std::uint64_t explored = 0;
    const Timed* most = &all.front();
    for (const Timed& t : all) {
        explored += t.explored;
        if (t.explored > most->explored) most = &t;
    }
    std::printf("  positions explored: %.0f a position on average, at most %llu (%s)\n",
                static_cast<double>(explored) / static_cast<double>(all.size()),
                static_cast<unsigned long long>(most->explored), most->moves.c_str());
    std::sort(all.begin(), all.end(), [](const Timed& a, const Timed& b) { return a.ms < b.ms; });
    char worst[64], median[64];
    std::snprintf(worst, sizeof worst, "%.1f ms", all.back().ms);
    std::snprintf(median, sizeof median, "%.3f ms", all[all.size() / 2].ms);
    std::printf("  %-42s %-34s %s\n", "analyse, worst position", worst, "< 300 ms");
    std::printf("  %-42s %-34s %s\n", "analyse, median position", median, "< 1 ms");
    std::printf("  worst per move number (ms):");
    for (std::size_t n = 0; n < byMove.size(); ++n) {
        if (byMove[n].empty()) continue;
        std::printf(" %zu:%.0f", n, *std::max_element(byMove[n].begin(), byMove[n].end()));
    }
    const auto over = [&](double ms) {
        return std::count_if(all.begin(), all.end(), [&](const Timed& t) { return t.ms > ms; });
    };
    std::printf("\n  positions over 10 ms: %td, over 100 ms: %td, over 200 ms: %td\n", over(10), over(100),
                over(200));
    const std::string kind = near < 0 ? "of a simple player"
                             : fresh  ? "of best moves 7 in 10, else moves within " + std::to_string(near) +
                                           " points that keep the outcome, each position from an empty table"
                                     : "of moves within " + std::to_string(near) + " points of the best";
    std::printf("  (%d games %s, %d threads, %zu positions)\n", games, kind.c_str(), threads, all.size());
    if (slowest > 0) {
        std::printf("  slowest positions: time, tokens, moves, then each column's search alone (ms; b: "
                    "in the book)\n");
        for (int i = 0; i < slowest && i < static_cast<int>(all.size()); ++i)
            explain(all[all.size() - 1 - static_cast<std::size_t>(i)], threads, book);
    }
    if (book) timeLookups(*book);
    return 0;
}

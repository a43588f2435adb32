#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>

#include "solver/position.h"
#include "solver/transposition_table.h"

namespace aligno::solver {

class Book;

struct SolveResult {
    int score = 0;
    std::uint64_t explored = 0;
    bool stopped = false;
};
struct Analysis {
    std::array<std::optional<int>, kWidth> scores{};
    std::uint64_t explored = 0;
    bool stopped = false;
};

// The score of a win made with the mover's t-th token is 22 - t; a draw is 0; a loss is negative.
// Owns its transposition table; with threads > 1 the helpers share that table (the result is the
// same exact score, only sooner).
class Solver {
  public:
    explicit Solver(std::size_t tableMiB = 64, bool useBook = true, int threads = 1);
    // Several solvers sharing one table (the book's builder runs one per thread).
    Solver(std::shared_ptr<TranspositionTable> table, bool useBook, int threads);

    SolveResult solve(const Position& p, std::stop_token stop = {});
    // The score of playing each column, from the mover's view; nullopt for a full column.
    Analysis analyse(const Position& p, std::stop_token stop = {});

    // Forgets what earlier searches learnt (for measurements that start cold).
    void reset() { table_->clear(); }
    int threads() const { return threads_; }
    // The book, or null when none is used or none was found.
    const Book* book() const;

  private:
    SolveResult solveWith(const Position& p, std::stop_token stop, int threads);

    std::shared_ptr<TranspositionTable> table_;
    bool useBook_;
    int threads_;
};

// The score of the mover winning with its next token.
inline int winScore(const Position& p) {
    return (kCells + 1 - p.nbMoves()) / 2;
}

} // namespace aligno::solver

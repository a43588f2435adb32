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
// Owns its transposition table and, with threads > 1 (the caller's thread counted), a pool of
// threads - 1 helpers started by the first search large enough to share and kept until the solver
// is destroyed; the helpers search in the same table (the result is the same exact score, only
// sooner), and analyse uses them for each column in turn. One search at a time.
class Solver {
  public:
    // Throws std::bad_alloc when the table cannot be reserved.
    explicit Solver(std::size_t tableMiB = 64, bool useBook = true, int threads = 1);
    // Several solvers sharing one table (the book's builder runs one per thread).
    Solver(std::shared_ptr<TranspositionTable> table, bool useBook, int threads);
    ~Solver();
    Solver(Solver&&) noexcept;
    Solver& operator=(Solver&&) noexcept;

    SolveResult solve(const Position& p, std::stop_token stop = {});
    // The score of playing each column, from the mover's view; nullopt for a full column.
    Analysis analyse(const Position& p, std::stop_token stop = {});

    // Forgets what earlier searches learnt (for measurements that start cold).
    void reset();
    // The book, or null when none is used or none was found.
    const Book* book() const;

  private:
    struct Pool;
    // solve, its first null windows around `guess` when there is one.
    SolveResult solveNear(const Position& p, std::stop_token stop, std::optional<int> guess);

    std::shared_ptr<TranspositionTable> table_;
    bool useBook_;
    std::unique_ptr<Pool> pool_;
};

} // namespace aligno::solver

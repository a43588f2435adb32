#include "solver/solver.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "solver/book.h"

namespace aligno::solver {

namespace {

struct Stopped {};

// Up to this many tokens on the board, a position and its mirror image share their entries:
// further on, symmetric positions are too rare to repay the cost of the mirror key.
constexpr int kMirrorUntil = 12;
// Up to this many tokens, the children's stored bounds are looked at before any search.
constexpr int kEtcUntil = 22;

// Centre columns first: they take part in the most fours.
constexpr std::array<int, kWidth> kColumnOrder{3, 2, 4, 1, 5, 0, 6};

class Search {
  public:
    Search(TranspositionTable& table, const Book* book, std::stop_token stop, const std::atomic<bool>* done,
           int salt)
        : table_(table), book_(book), stop_(std::move(stop)), done_(done), salt_(salt) {}

    // Exact score of a position where the game is not over and the mover cannot win at once.
    int solve(const Position& p) {
        rootMoves_ = p.nbMoves();
        int min = -(kCells - p.nbMoves()) / 2;
        int max = (kCells + 1 - p.nbMoves()) / 2;
        // Null-window searches narrow [min, max]; probing near 0 and halfway to a win first
        // settles the common small scores with cheap searches.
        while (min < max) {
            int med = min + (max - min) / 2;
            if (salt_ != 0) {
                // Helpers test other scores of the interval: their bounds, stored at the root,
                // settle some of the main search's tests at once.
                med = min + (max - min) * (salt_ % 4 + 1) / 5;
                if (med >= max) med = max - 1;
            } else if (med <= 0 && min / 2 < med)
                med = min / 2;
            else if (med >= 0 && max / 2 > med)
                med = max / 2;
            const int r = negamax(p, med, med + 1);
            if (r <= med)
                max = r;
            else
                min = r;
        }
        return min;
    }

    std::uint64_t nodes = 0;

  private:
    static std::uint64_t canonical(const Position& p, bool* flipped) {
        std::uint64_t key = p.key();
        if (p.nbMoves() <= kMirrorUntil) {
            const std::uint64_t mk = p.mirrorKey();
            if (mk < key) {
                key = mk;
                if (flipped) *flipped = true;
            }
        }
        return key;
    }

    int negamax(const Position& p, int alpha, int beta) {
        if ((++nodes & 4095) == 0 &&
            (stop_.stop_requested() || (done_ && done_->load(std::memory_order_relaxed))))
            throw Stopped{};
        const std::uint64_t before = nodes;
        const Position::Bits next = p.nonLosingMoves();
        const int n = p.nbMoves();
        if (next == 0) return -(kCells - n) / 2; // every move lets the opponent win at once
        if (n >= kCells - 2) return 0;           // neither side can make four in the last two moves

        const int min = -(kCells - 2 - n) / 2; // the opponent cannot win with its next token
        if (alpha < min) {
            alpha = min;
            if (alpha >= beta) return alpha;
        }
        const int max = (kCells - 1 - n) / 2; // the mover cannot win with this token
        if (beta > max) {
            beta = max;
            if (alpha >= beta) return beta;
        }

        if (book_ && n <= book_->maxMoves()) {
            if (const auto s = book_->find(p)) return *s;
        }

        // The children's lines are fetched first, so that their misses overlap the work below
        // instead of each waiting in turn.
        std::array<std::uint64_t, kWidth> childKeys{};
        for (int c = 0; c < kWidth; ++c) {
            const Position::Bits move = next & Position::columnMask(c);
            if (!move) continue;
            Position q = p;
            q.playBits(move);
            childKeys[static_cast<std::size_t>(c)] = canonical(q, nullptr);
            table_.prefetch(childKeys[static_cast<std::size_t>(c)]);
        }

        bool flipped = false;
        const std::uint64_t key = canonical(p, &flipped);
        int hint = 7;
        const TranspositionTable::Entry e = table_.get(key);
        if (e.bound != TranspositionTable::none) {
            if (e.bound == TranspositionTable::exact) return e.score;
            if (e.bound == TranspositionTable::lower && e.score > alpha) {
                alpha = e.score;
                if (alpha >= beta) return alpha;
            }
            if (e.bound == TranspositionTable::upper && e.score < beta) {
                beta = e.score;
                if (alpha >= beta) return beta;
            }
            if (e.move != 7) hint = flipped ? kWidth - 1 - e.move : e.move;
        }

        // Moves sorted by the threats they create; the table's best move goes first.
        std::array<int, kWidth> cols{};
        std::array<int, kWidth> rank{};
        int count = 0;
        const bool vary = salt_ != 0 && n - rootMoves_ < 2;
        for (int i = 0; i < kWidth; ++i) {
            const int c = kColumnOrder[static_cast<std::size_t>(vary ? (i + salt_) % kWidth : i)];
            const Position::Bits move = next & Position::columnMask(c);
            if (!move) continue;
            const int r = c == hint ? 1000 : p.threatsAfter(move);
            int j = count++;
            for (; j > 0 && rank[static_cast<std::size_t>(j - 1)] < r; --j) {
                rank[static_cast<std::size_t>(j)] = rank[static_cast<std::size_t>(j - 1)];
                cols[static_cast<std::size_t>(j)] = cols[static_cast<std::size_t>(j - 1)];
            }
            rank[static_cast<std::size_t>(j)] = r;
            cols[static_cast<std::size_t>(j)] = c;
        }

        // A child whose stored bound already refutes this window ends the search before any move
        // is tried; the children's bounds also reorder the moves: those known to fail low go last.
        // Deeper, the subtrees are too small to repay the reads.
        if (n < kEtcUntil) {
            std::array<int, kWidth> sorted{};
            int front = 0;
            std::array<int, kWidth> last{};
            int lastCount = 0;
            for (int i = 0; i < count; ++i) {
                const int c = cols[static_cast<std::size_t>(i)];
                const TranspositionTable::Entry ce = table_.get(childKeys[static_cast<std::size_t>(c)]);
                if ((ce.bound & TranspositionTable::upper) && -ce.score >= beta) return -ce.score;
                if ((ce.bound & TranspositionTable::lower) && -ce.score <= alpha)
                    last[static_cast<std::size_t>(lastCount++)] = c;
                else
                    sorted[static_cast<std::size_t>(front++)] = c;
            }
            for (int i = 0; i < lastCount; ++i)
                sorted[static_cast<std::size_t>(front + i)] = last[static_cast<std::size_t>(i)];
            cols = sorted;
        }

        // Fail-soft: a node that fails low stores the best value it saw, a tighter bound than
        // alpha, which spares work in the next null-window search.
        const int alpha0 = alpha;
        int best = -kCells, bestCol = cols[0];
        for (int i = 0; i < count; ++i) {
            const int c = cols[static_cast<std::size_t>(i)];
            Position q = p;
            q.playBits(next & Position::columnMask(c));
            const int s = -negamax(q, -beta, -alpha);
            if (s > best) {
                best = s;
                bestCol = c;
                if (s >= beta) {
                    table_.put(key, s, TranspositionTable::lower, flipped ? kWidth - 1 - c : c,
                               nodes - before);
                    return s;
                }
                if (s > alpha) alpha = s;
            }
        }
        table_.put(key, best, best > alpha0 ? TranspositionTable::exact : TranspositionTable::upper,
                   flipped ? kWidth - 1 - bestCol : bestCol, nodes - before);
        return best;
    }

    TranspositionTable& table_;
    const Book* book_;
    std::stop_token stop_;
    const std::atomic<bool>* done_;
    int salt_;
    int rootMoves_ = 0;
};

} // namespace

Solver::Solver(std::size_t tableMiB, bool useBook, int threads)
    : Solver(std::make_shared<TranspositionTable>(tableMiB), useBook, threads) {}

Solver::Solver(std::shared_ptr<TranspositionTable> table, bool useBook, int threads)
    : table_(std::move(table)), useBook_(useBook), threads_(std::clamp(threads, 1, 64)) {}

const Book* Solver::book() const {
    return useBook_ ? Book::shared() : nullptr;
}

SolveResult Solver::solve(const Position& p, std::stop_token stop) {
    return solveWith(p, std::move(stop), threads_);
}

SolveResult Solver::solveWith(const Position& p, std::stop_token stop, int threads) {
    SolveResult result;
    if (p.isWon()) {
        result.score = -(kCells + 2 - p.nbMoves()) / 2; // the opponent's win with its last token
        return result;
    }
    if (p.isFull()) return result;
    if (p.canWinNext()) {
        result.score = winScore(p);
        return result;
    }
    const Book* b = book();
    std::atomic<bool> done{false};
    std::vector<std::uint64_t> helperNodes(static_cast<std::size_t>(threads - 1), 0);
    std::vector<std::jthread> helpers;
    for (int i = 1; i < threads; ++i) {
        helpers.emplace_back([&, i] {
            Search s(*table_, b, stop, &done, i);
            try {
                s.solve(p);
            } catch (const Stopped&) {
            }
            helperNodes[static_cast<std::size_t>(i - 1)] = s.nodes;
        });
    }
    Search main(*table_, b, stop, nullptr, 0);
    try {
        result.score = main.solve(p);
    } catch (const Stopped&) {
        result.score = 0;
        result.stopped = true;
    }
    done.store(true, std::memory_order_relaxed);
    for (auto& h : helpers)
        h.join();
    result.explored = main.nodes;
    for (std::uint64_t n : helperNodes)
        result.explored += n;
    return result;
}

Analysis Solver::analyse(const Position& p, std::stop_token stop) {
    Analysis a;
    if (p.isWon()) return a;
    std::vector<int> searched;
    for (int c : kColumnOrder) {
        if (!p.canPlay(c)) continue;
        if (p.isWinningMove(c))
            a.scores[static_cast<std::size_t>(c)] = winScore(p);
        else
            searched.push_back(c);
    }
    // The columns are shared out among the threads, each searching one column at a time in the
    // common table; threads left over help inside each search.
    const int workers = std::min<int>(threads_, static_cast<int>(searched.size()));
    const int inner = workers > 0 ? std::max(1, threads_ / workers) : 1;
    std::vector<SolveResult> results(searched.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < searched.size();) {
            Position q = p;
            q.play(searched[i]);
            results[i] = solveWith(q, stop, inner);
        }
    };
    {
        std::vector<std::jthread> pool;
        for (int t = 1; t < workers; ++t)
            pool.emplace_back(work);
        work();
    }
    for (std::size_t i = 0; i < searched.size(); ++i) {
        a.explored += results[i].explored;
        if (results[i].stopped) a.stopped = true;
        a.scores[static_cast<std::size_t>(searched[i])] = -results[i].score;
    }
    if (a.stopped) a.scores = {};
    return a;
}

} // namespace aligno::solver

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
constexpr int kMirrorUntil = -1;
// Rows 1, 3, 5 and rows 2, 4, 6 counted from the bottom.
constexpr Position::Bits kOddRows = 0x0040810204081ULL * 0x15;
constexpr Position::Bits kEvenRows = 0x0040810204081ULL * 0x2A;
constexpr int kGoodWeight = 1;
// Up to this many tokens, the children's stored bounds are looked at before any search.
constexpr int kEtcUntil = 36;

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
            if (med <= 0 && min / 2 < med)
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
    // Threats on rows of the mover's parity weigh double: those are the ones that decide endings.
    static int rankMove(const Position& p, Position::Bits move) {
        const Position::Bits t = p.threatsCells(move);
        const Position::Bits good = (p.nbMoves() & 1) ? kEvenRows : kOddRows;
        return kGoodWeight * Position::popcount(t & good) + Position::popcount(t & ~good);
    }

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
            const int r = c == hint ? 1000 : rankMove(p, move);
            int j = count++;
            for (; j > 0 && rank[static_cast<std::size_t>(j - 1)] < r; --j) {
                rank[static_cast<std::size_t>(j)] = rank[static_cast<std::size_t>(j - 1)];
                cols[static_cast<std::size_t>(j)] = cols[static_cast<std::size_t>(j - 1)];
            }
            rank[static_cast<std::size_t>(j)] = r;
            cols[static_cast<std::size_t>(j)] = c;
        }

        // A child whose stored bound already refutes this window ends the search before any move
        // is tried.
        if (n < kEtcUntil) {
            for (int i = 0; i < count; ++i) {
                const int c = cols[static_cast<std::size_t>(i)];
                Position q = p;
                q.playBits(next & Position::columnMask(c));
                const TranspositionTable::Entry ce = table_.get(canonical(q, nullptr));
                if ((ce.bound & TranspositionTable::upper) && -ce.score >= beta) {
                    return -ce.score;
                }
            }
        }

        const int alpha0 = alpha;
        int best = 7;
        for (int i = 0; i < count; ++i) {
            const int c = cols[static_cast<std::size_t>(i)];
            Position q = p;
            q.playBits(next & Position::columnMask(c));
            const int s = -negamax(q, -beta, -alpha);
            if (s >= beta) {
                table_.put(key, s, TranspositionTable::lower, flipped ? kWidth - 1 - c : c, nodes - before);
                return s;
            }
            if (s > alpha) {
                alpha = s;
                best = c;
            }
        }
        const int stored = best == 7 ? 7 : (flipped ? kWidth - 1 - best : best);
        table_.put(key, alpha, alpha > alpha0 ? TranspositionTable::exact : TranspositionTable::upper, stored,
                   nodes - before);
        return alpha;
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
    std::vector<std::uint64_t> helperNodes(static_cast<std::size_t>(threads_ - 1), 0);
    std::vector<std::jthread> helpers;
    for (int i = 1; i < threads_; ++i) {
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
    for (int c = 0; c < kWidth; ++c) {
        if (!p.canPlay(c)) continue;
        if (p.isWinningMove(c)) {
            a.scores[static_cast<std::size_t>(c)] = winScore(p);
            continue;
        }
        Position q = p;
        q.play(c);
        const SolveResult r = solve(q, stop);
        a.explored += r.explored;
        if (r.stopped) {
            a.stopped = true;
            a.scores = {};
            return a;
        }
        a.scores[static_cast<std::size_t>(c)] = -r.score;
    }
    return a;
}

} // namespace aligno::solver

#include "solver/solver.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "solver/book.h"
#include "solver/move_order.h"

namespace aligno::solver {

namespace {

// The caller asked to stop, or another thread settled the window being searched.
struct Stopped {};
// Another thread settled the node of this thread's frame `level`, which is worth `value`.
struct Unwind {
    int level;
    int value;
};

// Up to this many tokens on the board, a position and its mirror image share their entries:
// further on, symmetric positions are too rare to repay the cost of the mirror key.
constexpr int kMirrorUntil = 12;
// Up to this many tokens, the children's stored bounds are looked at before any search.
constexpr int kEtcUntil = 22;
// From this many tokens on, positions go to the thread's own small table, which stays in its
// cache: their subtrees are too small to repay a miss in the shared one.
constexpr int kLocalFrom = 28;
// Below this many tokens, a thread leaves for last a move that another thread is searching, and
// leaves a subtree once another thread has settled a node above it.
constexpr int kShareUntil = 24;
// From this many tokens on, a move is checked for leaving the opponent no four to make.
constexpr int kNoFourFrom = 30;
// From this many tokens on, the root's null windows halve the range of scores left.
constexpr int kHalveFrom = 29;
// The helpers join a search once it has explored this many positions: waking them costs more
// than a small search.
constexpr std::uint64_t kParallelAfter = 8192;
// Null windows placed at a guessed score, then at each bound found, before the search falls back
// to narrowing the range: a guess far off costs no more than these.
constexpr int kGuessTests = 4;

constexpr std::array<Position::Bits, kWidth> kColumnMasks = [] {
    std::array<Position::Bits, kWidth> m{};
    for (int c = 0; c < kWidth; ++c)
        m[static_cast<std::size_t>(c)] = Position::columnMask(c);
    return m;
}();
Position::Bits column(int c) {
    return kColumnMasks[static_cast<std::size_t>(c)];
}

// For each set of columns (bit c: column c), its columns in kColumnOrder, three bits each from
// the lowest, kWidth past them (no column), and their count in bits 24 and up.
constexpr std::array<std::uint32_t, 1 << kWidth> kInColumnOrder = [] {
    std::array<std::uint32_t, 1 << kWidth> t{};
    for (std::size_t set = 0; set < t.size(); ++set) {
        std::uint32_t list = 0, count = 0;
        for (const int c : kColumnOrder) {
            if (set >> c & 1) list |= static_cast<std::uint32_t>(c) << (3 * count++);
        }
        for (std::uint32_t k = count; k < 8; ++k)
            list |= std::uint32_t{kWidth} << (3 * k);
        t[set] = list | count << 24;
    }
    return t;
}();
// For each set of columns, the masks of its columns in kColumnOrder, zero past them.
constexpr auto kColumnsInOrder = [] {
    std::array<std::array<Position::Bits, 8>, 1 << kWidth> t{};
    for (std::size_t set = 0; set < t.size(); ++set) {
        std::size_t count = 0;
        for (const int c : kColumnOrder) {
            if (set >> c & 1) t[set][count++] = Position::columnMask(c);
        }
    }
    return t;
}();
// The columns holding a cell of `cells`, at most one cell per column, as a set for kInColumnOrder.
std::size_t columnSet(Position::Bits cells) {
    cells |= cells >> 1; // each column's six cells folded onto its bottom one
    cells |= cells >> 2;
    cells |= cells >> 2;
    cells &= 0x0040810204081ULL;
    // The bottom cells, seven bits apart, gathered into seven bits: no two partial products overlap.
    return static_cast<std::size_t>((cells * 0x1041041041ULL) >> 36) & 0x7F;
}

constexpr Position::Bits kFull = 0x0040810204081ULL * 0x3F;     // every cell of the board
constexpr Position::Bits kEvenRows = 0x0040810204081ULL * 0x2A; // rows 2, 4 and 6 from the bottom

// The cells above those of `b`, each in its column.
Position::Bits above(Position::Bits b) {
    constexpr Position::Bits fromRow3 = 0x0040810204081ULL * 0x3C, fromRow5 = 0x0040810204081ULL * 0x30;
    Position::Bits a = (b << 1) & kFull;
    a |= (a << 1) & kFull;
    a |= (a << 2) & fromRow3; // the masks keep a shift from spilling into the next column
    a |= (a << 4) & fromRow5;
    return a;
}

using Bound = TranspositionTable::Bound;
using Entry = TranspositionTable::Entry;

// One per thread, direct-mapped: nothing else reads it, so it needs no atomics.
class LocalTable {
  public:
    // calloc maps a table this large afresh, already zero: a helper that never searches deep costs
    // no page. The caller's thread's own is touched at once, so that its first search does not wait
    // for the pages.
    explicit LocalTable(bool touch)
        : slots_(static_cast<std::uint64_t*>(std::calloc(kSize, sizeof(std::uint64_t)))) {
        if (!slots_) throw std::bad_alloc();
        if (touch) clear();
    }

    Entry get(std::uint64_t key) const {
        const std::uint64_t w = slots_[index(key)];
        if ((w >> 15) == key && (w & 0xC0) != 0) return TranspositionTable::unpack(w);
        return {};
    }
    void put(std::uint64_t key, int score, Bound bound, int move) {
        slots_[index(key)] = TranspositionTable::pack(key, score, bound, move, 0);
    }
    void clear() { std::fill_n(slots_.get(), kSize, 0); }

  private:
    static constexpr int kBits = 15; // 256 KiB: within the second-level cache
    static constexpr std::size_t kSize = std::size_t{1} << kBits;
    static std::size_t index(std::uint64_t key) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kBits));
    }

    struct Free {
        void operator()(std::uint64_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint64_t[], Free> slots_;
};

// What the threads of one solver share while they search.
struct Shared {
    // The last root window settled: a search of that window or an earlier one stops.
    std::atomic<std::uint64_t> settled{0};
    // Keys of the positions being searched, by hash; a stale key only delays a move.
    std::array<std::atomic<std::uint64_t>, 16384> searching{};

    std::atomic<std::uint64_t>& slotOf(std::uint64_t key) {
        return searching[static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 50)];
    }
};

class Search {
  public:
    Search(TranspositionTable& table, LocalTable& local, const Book* book, std::stop_token stop,
           Shared& shared)
        : table_(table), local_(local), book_(book), stop_(std::move(stop)), shared_(shared) {}

    // Fail-soft null-window test of `window` at a root where the game is not over and the mover
    // cannot win at once: above `window`, a lower bound of the score; otherwise an upper bound.
    int test(const Position& p, int window) {
        return negamax(p, window, window + 1, p.opponentWinningCells());
    }

    std::uint64_t nodes = 0;
    // The root window searched: the search stops once some thread has settled it.
    std::uint64_t generation = 1;
    // Other threads search the same window.
    bool parallel = false;
    // Called once when `nodes` reaches `shareAfter`.
    std::uint64_t shareAfter = ~std::uint64_t{0};
    std::function<void()> onShare;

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

    void poll() {
        table_.noteWork(1024);
        if (stop_.stop_requested() || shared_.settled.load(std::memory_order_relaxed) >= generation)
            throw Stopped{};
        if (depth_ > 0) watch();
        if (nodes >= shareAfter) {
            shareAfter = ~std::uint64_t{0};
            onShare();
        }
    }

    // The shared nodes on this thread's path, from the highest, with the window each was given.
    struct Frame {
        std::uint64_t key;
        int alpha, beta;
    };
    std::array<Frame, kShareUntil> frames_{};
    int depth_ = 0;

    // Leaves a subtree once another thread has settled a node above it: a move searched there
    // refuted that node, which the single-threaded search would not have gone on with.
    void watch() {
        for (int i = 0; i < depth_; ++i) {
            const Frame& f = frames_[static_cast<std::size_t>(i)];
            const Entry e = table_.get(f.key);
            if (e.bound == TranspositionTable::exact ||
                ((e.bound & TranspositionTable::lower) && e.score >= f.beta) ||
                ((e.bound & TranspositionTable::upper) && e.score <= f.alpha))
                throw Unwind{i, e.score};
        }
    }

    [[gnu::always_inline]] int negamax(const Position& p, int alpha, int beta, Position::Bits threats) {
        if (parallel && p.nbMoves() < kShareUntil) [[unlikely]]
            return framed(p, alpha, beta, threats);
        return explore(p, alpha, beta, threats);
    }

    // A shared node, on the thread's path while it is searched.
    [[gnu::noinline]] int framed(const Position& p, int alpha, int beta, Position::Bits threats) {
        const int level = depth_++;
        frames_[static_cast<std::size_t>(level)] = {canonical(p, nullptr), alpha, beta};
        struct Pop {
            int& depth;
            ~Pop() { --depth; }
        } pop{depth_};
        try {
            return explore(p, alpha, beta, threats);
        } catch (const Unwind& u) {
            if (u.level != level) throw;
            return u.value;
        }
    }

    // `threats`: the cells where the opponent would make four, the threats its last move left.
    // The bounds that need neither the table nor the moves, inline in the caller: a fifth to two
    // fifths of the nodes end here, and pay no call.
    [[gnu::always_inline]] int explore(const Position& p, int alpha, int beta, Position::Bits threats) {
        if ((++nodes & 1023) == 0) poll();
        const Position::Bits next = p.nonLosingMoves(threats);
        const int n = p.nbMoves();
        if (next == 0) return -((kCells - n) >> 1); // every move lets the opponent win at once
        if (n >= kCells - 2) return 0;              // neither side can make four in the last two moves

        const int min = -((kCells - 2 - n) >> 1); // the opponent cannot win with its next token
        if (alpha < min) {
            alpha = min;
            if (alpha >= beta) return alpha;
        }
        const int max = (kCells - 1 - n) >> 1; // the mover cannot win with this token
        if (beta > max) {
            beta = max;
            if (alpha >= beta) return beta;
        }

        if (beta > -1 && p.opponentHoldsByClaimEven()) {
            beta = std::min(beta, p.opponentWinsByClaimEven() ? -1 : 0);
            if (alpha >= beta) return beta;
        }
        return search(p, alpha, beta, threats, next);
    }

    // The rest of a node, whose moves are `next`.
    [[gnu::noinline]] int search(const Position& p, int alpha, int beta, Position::Bits threats,
                                 Position::Bits next) {
        const std::uint64_t before = nodes;
        const int n = p.nbMoves();
        if (book_ && n <= book_->maxMoves()) {
            if (const auto s = book_->find(p)) return *s;
        }

        // The children's lines are fetched first, so that their misses overlap the work below
        // instead of each waiting in turn.
        const bool sharedChildren = n + 1 < kLocalFrom;
        // Only the keys of the columns in `next` are read, and only when sharedChildren.
        std::array<std::uint64_t, kWidth> childKeys;
        if (sharedChildren) {
            for (Position::Bits todo = next; todo; todo &= todo - 1) { // one cell per column
                const Position::Bits move = todo & (~todo + 1);
                Position q = p;
                q.playBits(move);
                // The cell's column: its index divided by 7, for indices up to 48.
                const auto c = static_cast<std::size_t>(__builtin_ctzll(move) * 37 >> 8);
                childKeys[c] = canonical(q, nullptr);
                table_.prefetch(childKeys[c]);
            }
        }

        bool flipped = false;
        const std::uint64_t key = canonical(p, &flipped);
        const bool local = n >= kLocalFrom;
        int hint = kNoMove;
        const Entry e = local ? local_.get(key) : table_.get(key);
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
            if (e.move != kNoMove) hint = flipped ? kWidth - 1 - e.move : e.move;
        }

        // Fail-soft: a node that fails low stores the best value it saw, a tighter bound than
        // alpha, which spares work in the next null-window search.
        const int alpha0 = alpha;
        int best = -kCells, bestCol = kNoMove;
        Position::Bits rest = next;
        // Deep down, the table's best move is tried before the others are even ranked: it is
        // usually enough.
        if (hint != kNoMove && n >= kEtcUntil && (next & column(hint))) {
            const Position::Bits move = next & column(hint);
            Position q = p;
            q.playBits(move);
            best = -negamax(q, -beta, -alpha, p.threatsCells(move) & ~move);
            bestCol = hint;
            if (best >= beta) {
                store(local, key, best, TranspositionTable::lower, hint, nodes - before);
                return best;
            }
            if (best > alpha) alpha = best;
            rest &= ~column(hint);
        }

        // Before the moves are ranked, which these checks may spare.
        // A move that leaves every column even, the opponent held by claim-even, holds at least the
        // draw, and wins when the cells that claim-even gives the mover make four; only the column
        // holding an odd count can do it, and only when it is the only one.
        if (beta <= 1) {
            const Position::Bits oddTops = p.possible() & kEvenRows;
            if (oddTops && !(oddTops & (oddTops - 1)) && (next & oddTops)) {
                Position q = p;
                q.playBits(oddTops);
                if (q.opponentHoldsByClaimEven()) {
                    const int held = q.opponentWinsByClaimEven() ? 1 : 0;
                    if (held >= beta) return held;
                }
            }
        }
        // A move after which the opponent can no longer win holds at least the draw. Early on,
        // every move leaves it fours to make.
        if (beta <= 0 && n >= kNoFourFrom) {
            const Position::Bits opp = p.mover() ^ p.both(), empty = kFull ^ p.both();
            // Mostly the opponent has a four clear of every move's cell, which leaves it one after
            // each move: a single look spares looking at the moves in turn.
            if (!Position::hasFour(opp | (empty & ~rest))) {
                for (Position::Bits m = rest; m; m &= m - 1) {
                    if (!Position::hasFour(opp | (empty & ~(m & (~m + 1))))) return 0;
                }
            }
        }
        // Moves sorted by the threats they leave within the mover's reach; the table's best move
        // goes first.
        // The threats each move leaves are also what the child needs first.
        // Filled before it is read, left uninitialised: zeroing it cost more than anything else
        // done at a node that ranks its moves.
        std::array<Position::Bits, kWidth> left;
        const std::size_t set = columnSet(rest);
        const std::uint32_t inOrder = kInColumnOrder[set];
        const int moveCount = static_cast<int>(inOrder >> 24);
        MoveOrder order;
        if (moveCount == 1) {
            // A third of the nodes that get here: a single move, `rest`, needs no rank.
            const int c = static_cast<int>(inOrder & 7);
            order.add(c, 0);
            left[static_cast<std::size_t>(c)] = p.threatsCells(rest) & ~rest;
        } else if (moveCount > 1) {
            std::array<Position::Bits, 8> threatCells;
            std::array<Position::Bits, 8> ranks;
            // A cell above one where the opponent would make four is out of the mover's reach: no
            // threat there is counted.
            p.threatsCells(rest, kColumnsInOrder[set].data(), moveCount, ~above(threats), threatCells.data(),
                           ranks.data());
            for (int k = 0; k < moveCount; ++k) {
                const int c = static_cast<int>(inOrder >> (3 * k) & 7);
                left[static_cast<std::size_t>(c)] = threatCells[static_cast<std::size_t>(k)];
                order.add(c, c == hint ? 1000 : static_cast<int>(ranks[static_cast<std::size_t>(k)]));
            }
        }
        const int count = order.size();

        // A child whose stored bound already refutes this window ends the search before any move
        // is tried; the children's bounds also reorder the moves: those known to fail low go last.
        // Deeper, the subtrees are too small to repay the reads.
        // The order searched there; further on, the order of `order`.
        std::array<int, kWidth> cols;
        if (n < kEtcUntil) {
            std::array<int, kWidth> sorted{};
            int front = 0;
            std::array<int, kWidth> last{};
            int lastCount = 0;
            for (int i = 0; i < count; ++i) {
                const int c = order[i];
                const Entry ce = table_.get(childKeys[static_cast<std::size_t>(c)]);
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

        const bool mayDefer = parallel && n + 1 < kShareUntil;
        std::array<int, kWidth> deferred;
        int deferredCount = 0;
        for (int i = 0; i < count + deferredCount; ++i) {
            const int c = i >= count      ? deferred[static_cast<std::size_t>(i - count)]
                          : n < kEtcUntil ? cols[static_cast<std::size_t>(i)]
                                          : order[i];
            Position q = p;
            q.playBits(next & column(c));
            int s;
            if (mayDefer) {
                // The first move is searched at once (its result decides whether the others are
                // needed); another one that a thread is already searching waits for the end.
                const std::uint64_t ck = childKeys[static_cast<std::size_t>(c)];
                std::atomic<std::uint64_t>& slot = shared_.slotOf(ck);
                if (i > 0 && i < count && slot.load(std::memory_order_relaxed) == ck) {
                    deferred[static_cast<std::size_t>(deferredCount++)] = c;
                    continue;
                }
                // Cleared however the search of the move ends: a mark left by a stopped search
                // would send the best move last in every later window.
                struct Mark {
                    std::atomic<std::uint64_t>& slot;
                    std::uint64_t key;
                    ~Mark() {
                        std::uint64_t mine = key;
                        slot.compare_exchange_strong(mine, 0, std::memory_order_relaxed);
                    }
                };
                slot.store(ck, std::memory_order_relaxed);
                const Mark mark{slot, ck};
                s = -framed(q, -beta, -alpha, left[static_cast<std::size_t>(c)]);
            } else {
                s = -explore(q, -beta, -alpha, left[static_cast<std::size_t>(c)]);
            }
            if (s > best) {
                best = s;
                bestCol = c;
                if (s >= beta) {
                    store(local, key, s, TranspositionTable::lower, flipped ? kWidth - 1 - c : c,
                          nodes - before);
                    return s;
                }
                if (s > alpha) alpha = s;
            }
        }
        store(local, key, best, best > alpha0 ? TranspositionTable::exact : TranspositionTable::upper,
              flipped ? kWidth - 1 - bestCol : bestCol, nodes - before);
        return best;
    }

    void store(bool local, std::uint64_t key, int score, Bound bound, int move, std::uint64_t work) {
        if (local)
            local_.put(key, score, bound, move);
        else
            table_.put(key, score, bound, move, work);
    }

    TranspositionTable& table_;
    LocalTable& local_;
    const Book* book_;
    std::stop_token stop_;
    Shared& shared_;
};

} // namespace

// The helpers wait for a root window, search it beside the caller's thread and stop as soon as
// any thread has settled it; the first result found is the window's.
struct Solver::Pool {
    explicit Pool(int count) : threads(count) {
        locals.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            locals.emplace_back(i == 0);
    }
    ~Pool() {
        {
            std::lock_guard lock(m);
            quit = true;
        }
        wake.notify_all();
        helpers.clear();
    }

    // Offers the helpers the window `generation` of `root`, starting them the first time.
    void offer(TranspositionTable& t, const Book* b, const Position& root, int window,
               std::uint64_t generation, std::stop_token stop) {
        {
            std::lock_guard lock(m);
            table = &t;
            book = b;
            root_ = root;
            window_ = window;
            offered = generation;
            stop_ = std::move(stop);
            if (!started) {
                started = true;
                // Without threads to be had, the caller's thread searches alone.
                try {
                    for (int i = 1; i < threads; ++i)
                        helpers.emplace_back([this, i] { help(static_cast<std::size_t>(i)); });
                } catch (const std::system_error&) {
                }
            }
        }
        wake.notify_all();
    }

    // The result of the window `generation`: the first thread to settle it gives it.
    int settle(std::uint64_t generation, int result) {
        std::lock_guard lock(m);
        if (shared.settled.load(std::memory_order_relaxed) < generation) {
            shared.settled.store(generation, std::memory_order_relaxed);
            result_ = result;
        }
        return result_;
    }
    int settledResult() {
        std::lock_guard lock(m);
        return result_;
    }

    // Withdraws the offer and waits for every helper to be idle; returns the positions they explored.
    std::uint64_t finish(std::uint64_t generation) {
        std::unique_lock lock(m);
        offered = 0;
        shared.settled.store(generation, std::memory_order_relaxed);
        idle.wait(lock, [this] { return busy == 0; });
        const std::uint64_t n = helperNodes;
        helperNodes = 0;
        return n;
    }

    void help(std::size_t index) {
        std::unique_lock lock(m);
        std::uint64_t seen = 0;
        for (;;) {
            wake.wait(lock, [&] { return quit || offered > seen; });
            if (quit) return;
            seen = offered;
            Search s(*table, locals[index], book, stop_, shared);
            s.generation = seen;
            s.parallel = true;
            const Position root = root_;
            const int window = window_;
            ++busy;
            lock.unlock();
            bool done = false;
            int r = 0;
            try {
                r = s.test(root, window);
                done = true;
            } catch (const Stopped&) {
            }
            lock.lock();
            if (done && shared.settled.load(std::memory_order_relaxed) < seen) {
                shared.settled.store(seen, std::memory_order_relaxed);
                result_ = r;
            }
            helperNodes += s.nodes;
            if (--busy == 0) idle.notify_all();
        }
    }

    const int threads;
    // One per thread, the caller's first.
    std::vector<LocalTable> locals;
    Shared shared;
    // Generations handed out, by the caller's thread only.
    std::uint64_t generations = 0;

    std::mutex m;
    std::condition_variable wake, idle;
    // Under m: the window offered (none while `offered` is 0), the helpers' state.
    TranspositionTable* table = nullptr;
    const Book* book = nullptr;
    Position root_;
    int window_ = 0;
    std::uint64_t offered = 0;
    std::stop_token stop_;
    int result_ = 0;
    int busy = 0;
    std::uint64_t helperNodes = 0;
    bool quit = false;
    bool started = false;

    std::vector<std::jthread> helpers;
};

Solver::Solver(std::size_t tableMiB, bool useBook, int threads)
    : Solver(std::make_shared<TranspositionTable>(tableMiB), useBook, threads) {}

Solver::Solver(std::shared_ptr<TranspositionTable> table, bool useBook, int threads)
    : table_(std::move(table)), useBook_(useBook), pool_(std::make_unique<Pool>(std::clamp(threads, 1, 64))) {
}

Solver::~Solver() = default;
Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;

void Solver::reset() {
    table_->clear();
    std::lock_guard lock(pool_->m);
    for (auto& l : pool_->locals)
        l.clear();
}

const Book* Solver::book() const {
    return useBook_ ? Book::shared() : nullptr;
}

SolveResult Solver::solve(const Position& p, std::stop_token stop) {
    return solveNear(p, std::move(stop), std::nullopt);
}

SolveResult Solver::solveNear(const Position& p, std::stop_token stop, std::optional<int> guess) {
    SolveResult result;
    if (p.isWon()) {
        result.score = -(kCells + 2 - p.nbMoves()) / 2; // the opponent's win with its last token
        return result;
    }
    if (p.isFull()) return result;
    if (p.canWinNext()) {
        result.score = winScore(p);
        result.explored = 1; // the position itself, looked at once
        return result;
    }
    const Book* b = book();
    Pool& pool = *pool_;
    Search main(*table_, pool.locals[0], b, stop, pool.shared);
    int window = 0;
    if (pool.threads > 1) {
        main.shareAfter = kParallelAfter;
        main.onShare = [&] {
            main.parallel = true;
            pool.offer(*table_, b, p, window, main.generation, stop);
        };
    }
    int min = -(kCells - p.nbMoves()) / 2;
    int max = (kCells + 1 - p.nbMoves()) / 2;
    try {
        // Null-window tests narrow [min, max]; probing near 0 and halfway to a win first settles
        // the common small scores with cheap searches. Near the end the trees are small and the
        // scores spread: plain halving does better there.
        const bool halve = p.nbMoves() >= kHalveFrom;
        int guesses = guess ? kGuessTests : 0;
        int g = guess.value_or(0);
        while (min < max) {
            window = min + (max - min) / 2;
            if (guesses > 0) {
                --guesses;
                window = std::clamp(g, min, max - 1);
            } else if (!halve) {
                if (window <= 0 && min / 2 < window)
                    window = min / 2;
                else if (window >= 0 && max / 2 > window)
                    window = max / 2;
            }
            main.generation = ++pool.generations;
            if (main.parallel) pool.offer(*table_, b, p, window, main.generation, stop);
            int r;
            try {
                r = pool.settle(main.generation, main.test(p, window));
            } catch (const Stopped&) {
                if (stop.stop_requested()) throw;
                r = pool.settledResult();
            }
            if (r <= window) {
                max = r;
                g = r - 1; // the bound itself next: is the score r?
            } else {
                min = r;
                g = r;
            }
        }
        result.score = min;
    } catch (const Stopped&) {
        result.score = 0;
        result.stopped = true;
    }
    result.explored = main.nodes + (main.parallel ? pool.finish(pool.generations) : 0);
    return result;
}

Analysis Solver::analyse(const Position& p, std::stop_token stop) {
    Analysis a;
    if (p.isWon()) return a;
    // One column after another, each with every thread: the later ones find the table filled by
    // the earlier. Neighbouring columns mostly score alike: each search first tries the score of
    // the column before, the first one the position's own score when the book holds it (its best
    // column's).
    std::optional<int> guess;
    if (const Book* b = book()) {
        if (const auto own = b->find(p)) guess = -*own;
    }
    for (int c : kColumnOrder) {
        if (!p.canPlay(c)) continue;
        if (p.isWinningMove(c)) {
            a.scores[static_cast<std::size_t>(c)] = winScore(p);
            continue;
        }
        Position q = p;
        q.play(c);
        const SolveResult r = solveNear(q, stop, guess);
        a.explored += r.explored;
        if (r.stopped) {
            a.stopped = true;
            a.scores = {};
            return a;
        }
        a.scores[static_cast<std::size_t>(c)] = -r.score;
        guess = r.score;
    }
    return a;
}

} // namespace aligno::solver

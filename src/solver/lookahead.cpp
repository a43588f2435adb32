/*
 * Scores each playable column of a position with a depth-limited negamax search, and judges
 * unsettled boards by their open windows of four and their threats. lookahead() deepens one ply at
 * a time and keeps the last iteration that finished; a single Search serves all iterations, so its
 * node count runs across them. The search settles near wins, losses and late draws first, and
 * calls evaluate() only on what is still open at the horizon.
 */
#include "solver/lookahead.h"

#include "solver/move_order.h"

#include <algorithm>
#include <vector>

namespace aligno::solver {

namespace {

using Bits = Position::Bits;

// The step to the same row one column right: six rows plus the spare seventh bit. One less or one
// more gives the two diagonals.
constexpr int kH1 = kHeight + 1;
constexpr Bits kBottom = 0x0040810204081ULL;
constexpr Bits kBoard = kBottom * ((Bits{1} << kHeight) - 1);
constexpr Bits kEvenRows = kBottom * 0x15; // rows 0, 2, 4 from the bottom

constexpr Bits cell(int col, int row) {
    return Bits{1} << (col * kH1 + row);
}

// The 69 lines of four: 21 vertical, 24 horizontal and 12 along each diagonal. The guards on c and
// r leave out lines that would run off the board.
struct Windows {
    std::array<Bits, 69> masks{};
    constexpr Windows() {
        int n = 0;
        for (int c = 0; c < kWidth; ++c) {
            for (int r = 0; r < kHeight; ++r) {
                if (r + 3 < kHeight)
                    masks[static_cast<std::size_t>(n++)] =
                        cell(c, r) | cell(c, r + 1) | cell(c, r + 2) | cell(c, r + 3);
                if (c + 3 < kWidth)
                    masks[static_cast<std::size_t>(n++)] =
                        cell(c, r) | cell(c + 1, r) | cell(c + 2, r) | cell(c + 3, r);
                if (c + 3 < kWidth && r + 3 < kHeight)
                    masks[static_cast<std::size_t>(n++)] =
                        cell(c, r) | cell(c + 1, r + 1) | cell(c + 2, r + 2) | cell(c + 3, r + 3);
                if (c + 3 < kWidth && r >= 3)
                    masks[static_cast<std::size_t>(n++)] =
                        cell(c, r) | cell(c + 1, r - 1) | cell(c + 2, r - 2) | cell(c + 3, r - 3);
            }
        }
    }
};
constexpr Windows kWindows;

// A window held alone with 1, 2 or 3 tokens.
constexpr std::array<int, 4> kWindowWeight{0, 1, 4, 9};

// The empty cells completing a four of `stones` (the same rule as the position's own).
Bits completions(Bits stones, Bits both) {
    // In a column only the cell on top of three stones can be filled, so one direction is enough.
    Bits r = (stones << 1) & (stones << 2) & (stones << 3);
    for (int d : {kH1, kH1 - 1, kH1 + 1}) {
        // Here p marks cells whose neighbours at d and 2d on one side are stones; the third stone
        // is at 3d on that side, or at d on the other, as in XX_X. The second p mirrors this.
        Bits p = (stones << d) & (stones << 2 * d);
        r |= p & (stones << 3 * d);
        r |= p & (stones >> d);
        p = (stones >> d) & (stones >> 2 * d);
        r |= p & (stones << d);
        r |= p & (stones >> 3 * d);
    }
    // Also drops bits that the shifts moved into a column's seventh bit or off the board.
    return r & (kBoard ^ both);
}

// A threat on a row of the right parity tends to decide the end of the game in its owner's favour.
int threatValue(Bits threats, Bits goodRows) {
    // A threat on a good row is worth 8 + 10 = 18, against 8 on another row.
    return 8 * Position::popcount(threats) + 10 * Position::popcount(threats & goodRows);
}

// Unwinds the whole recursion, both when the nodes run out and on a stop request; Search::stopped
// tells which.
struct OutOfNodes {};

class Search {
  public:
    Search(std::uint64_t nodes, std::stop_token stop) : limit_(nodes), stop_(std::move(stop)) {}

    // Returns the score for the player to move, `ply` moves after the root. There is no test for a
    // board already won, so none may be passed in: lookahead() scores winning moves itself, and
    // the recursion goes on only when the mover has no immediate win.
    int negamax(const Position& p, int depth, int alpha, int beta, int ply) {
        if (++explored > limit_) throw OutOfNodes{};
        if ((explored & 1023) == 0 && stop_.stop_requested()) {
            stopped = true;
            throw OutOfNodes{};
        }
        // Quicker wins score higher: at ply 1, winning with the next token gives 100000 - 2 =
        // 99998.
        if (p.canWinNext()) return kSeenWin - (ply + 1);
        const Bits next = p.nonLosingMoves();
        // Must follow the test above, since nonLosingMoves() assumes the mover cannot win at once.
        if (next == 0) return -(kSeenWin - (ply + 2));
        // With 40 or 41 stones placed, a move that does not lose leaves nobody a win: a draw.
        if (p.nbMoves() >= kCells - 2) return 0;
        if (depth == 0) return evaluate(p);

        MoveOrder order;
        for (int c : kColumnOrder) {
            const Bits move = next & Position::columnMask(c);
            if (move) order.add(c, p.threatsAfter(move));
        }
        int best = -2 * kSeenWin;
        for (int i = 0; i < order.size(); ++i) {
            Position q = p;
            q.playBits(next & Position::columnMask(order[i]));
            const int s = -negamax(q, depth - 1, -beta, -alpha, ply + 1);
            if (s > best) {
                best = s;
                if (s > alpha) alpha = s;
                if (alpha >= beta) break;
            }
        }
        return best;
    }

    std::uint64_t explored = 0;
    bool stopped = false;

  private:
    std::uint64_t limit_;
    std::stop_token stop_;
};

} // namespace

// Needs a board without a four, because kWindowWeight has no entry for a full window. Windows that
// are empty or shared by both colours count for nothing.
int evaluate(const Position& p) {
    const Bits me = p.mover();
    const Bits opp = p.both() ^ me;
    int score = 0;
    for (Bits w : kWindows.masks) {
        const bool mine = (w & opp) == 0, theirs = (w & me) == 0;
        if (mine && !theirs) score += kWindowWeight[static_cast<std::size_t>(Position::popcount(w & me))];
        if (theirs && !mine) score -= kWindowWeight[static_cast<std::size_t>(Position::popcount(w & opp))];
    }
    // The player who made the first move gains from threats on rows 0, 2, 4; the other on 1, 3, 5.
    const Bits moverRows = p.nbMoves() % 2 == 0 ? kEvenRows : kBoard ^ kEvenRows;
    score += threatValue(completions(me, p.both()), moverRows);
    score -= threatValue(completions(opp, p.both()), kBoard ^ moverRows);
    return score;
}

Lookahead lookahead(const Position& p, int maxDepth, std::uint64_t nodes, std::stop_token stop) {
    Lookahead result;
    if (p.isWon() || p.isFull()) return result;
    Search search(nodes, std::move(stop));
    const int left = kCells - p.nbMoves();
    for (int depth = 1; depth <= std::min(maxDepth, left); ++depth) {
        // Local to the iteration, so one that is cut short leaves the previous result untouched.
        std::array<std::optional<int>, kWidth> scores{};
        try {
            for (int c = 0; c < kWidth; ++c) {
                if (!p.canPlay(c)) continue;
                if (p.isWinningMove(c)) {
                    scores[static_cast<std::size_t>(c)] = kSeenWin - 1;
                    continue;
                }
                Position q = p;
                q.play(c);
                // Negated because negamax() scores for the opponent, who moves in q. No bound
                // passes from one column to the next, which would leave mere limits instead of
                // comparable scores.
                scores[static_cast<std::size_t>(c)] =
                    -search.negamax(q, depth - 1, -2 * kSeenWin, 2 * kSeenWin, 1);
            }
        } catch (const OutOfNodes&) {
            result.stopped = search.stopped;
            break;
        }
        result.scores = scores;
        result.depth = depth;
        // Every column's fate is settled within the horizon: deeper searches would change nothing.
        if (std::all_of(scores.begin(), scores.end(), [](const std::optional<int>& s) {
                // Halfway separates the two kinds of score: seen wins stay within a few dozen of
                // 100000, while judgements stay below a few thousand.
                return !s || *s > kSeenWin / 2 || *s < -kSeenWin / 2;
            }))
            break;
    }
    result.explored = search.explored;
    return result;
}

} // namespace aligno::solver

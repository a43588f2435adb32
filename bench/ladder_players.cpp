#include "ladder_players.h"

#include <array>
#include <limits>
#include <vector>

namespace aligno::bench {

using solver::kHeight;
using solver::kWidth;
using solver::Position;
using Bits = Position::Bits;

namespace {

constexpr std::array<int, kWidth> kMiddleWeights{1, 2, 3, 4, 3, 2, 1};

std::vector<int> columnsOf(Bits cells) {
    std::vector<int> cols;
    for (int c = 0; c < kWidth; ++c)
        if (cells & Position::columnMask(c)) cols.push_back(c);
    return cols;
}

int weightedPick(const std::vector<int>& cols, std::mt19937_64& rng) {
    std::vector<int> weights;
    for (int c : cols)
        weights.push_back(kMiddleWeights[static_cast<std::size_t>(c)]);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    return cols[pick(rng)];
}

// The column that wins now, else the one that stops the opponent's win (the first, if there are
// two), else -1.
int winOrBlock(const Position& p) {
    const Bits possible = p.possible();
    if (const auto win = columnsOf(possible & p.winningCells()); !win.empty()) return win.front();
    if (const auto block = columnsOf(possible & p.opponentWinningCells()); !block.empty())
        return block.front();
    return -1;
}

// Every window of four on the board, as the bits of its cells.
std::vector<Bits> allWindows() {
    std::vector<Bits> windows;
    const auto cell = [](int c, int r) { return Bits{1} << (c * (kHeight + 1) + r); };
    constexpr std::array<std::array<int, 2>, 4> steps{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
    for (int c = 0; c < kWidth; ++c)
        for (int r = 0; r < kHeight; ++r)
            for (const auto& [dc, dr] : steps) {
                const int endC = c + 3 * dc, endR = r + 3 * dr;
                if (endC < 0 || endC >= kWidth || endR < 0 || endR >= kHeight) continue;
                Bits w = 0;
                for (int i = 0; i < 4; ++i)
                    w |= cell(c + i * dc, r + i * dr);
                windows.push_back(w);
            }
    return windows;
}

// The windows of four still open to the mover (holding some of its tokens and none of the opponent's)
// minus those open to the opponent. Weighting them by the tokens they hold (1, 3, 9) made a player
// that beat moyen in 77 % of games: stronger than a plain count, and no longer the player described.
int openFours(const Position& p) {
    static const std::vector<Bits> windows = allWindows();
    const Bits mine = p.mover(), theirs = p.mover() ^ p.both();
    int total = 0;
    for (Bits w : windows) {
        const bool mineIn = (w & mine) != 0, theirsIn = (w & theirs) != 0;
        total += (mineIn && !theirsIn) - (theirsIn && !mineIn);
    }
    return total;
}

constexpr int kWin = 100000;

// Negamax with alpha-beta, from the mover's view; a sooner win is worth more.
int search(const Position& p, int depth, int alpha, int beta) {
    if (p.canWinNext()) return kWin + depth;
    if (p.isFull()) return 0;
    if (depth == 0) return openFours(p);
    int best = -kWin - depth - 1;
    for (int c : {3, 2, 4, 1, 5, 0, 6}) {
        if (!p.canPlay(c)) continue;
        Position next = p;
        next.play(c);
        const int v = -search(next, depth - 1, -beta, -alpha);
        if (v > best) best = v;
        if (best > alpha) alpha = best;
        if (alpha >= beta) break;
    }
    return best;
}

} // namespace

int noviceMove(const Position& p, std::mt19937_64& rng) {
    if (const int c = winOrBlock(p); c >= 0) return c;
    const Bits possible = p.possible();
    auto safe = columnsOf(possible & ~(p.opponentWinningCells() >> 1));
    return weightedPick(safe.empty() ? columnsOf(possible) : safe, rng);
}

int fourPlyMove(const Position& p, std::mt19937_64& rng) {
    if (const int c = winOrBlock(p); c >= 0) return c;
    int best = std::numeric_limits<int>::min();
    std::vector<int> bests;
    for (int c = 0; c < kWidth; ++c) {
        if (!p.canPlay(c)) continue;
        Position next = p;
        next.play(c);
        // Three more plies after this one; full window so that equal moves keep equal values.
        const int v = -search(next, 3, -kWin * 2, kWin * 2);
        if (v > best) bests.clear();
        if (v >= best) {
            best = v;
            bests.push_back(c);
        }
    }
    return bests[std::uniform_int_distribution<std::size_t>(0, bests.size() - 1)(rng)];
}

} // namespace aligno::bench

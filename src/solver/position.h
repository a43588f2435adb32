#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace aligno::solver {

inline constexpr int kWidth = 7, kHeight = 6;
inline constexpr int kCells = kWidth * kHeight;
// No column: a best move not known, or not found yet.
inline constexpr int kNoMove = kWidth;

// A board of 7 columns of 6 rows as two bitboards. Bit 7 * col + row is the cell of column col
// (0 on the left), row row (0 at the bottom); the seventh bit of each column stays empty so that
// shifts never carry a run from one column into the next.
class Position {
  public:
    using Bits = std::uint64_t;

    Position() = default;

    // Columns '1'..'7' played since the empty board. On failure returns nullopt and, if error
    // is non-null, sets the reason in French.
    static std::optional<Position> fromMoves(std::string_view moves, std::string* error = nullptr);
    // From the stones of the player to move and of both players; nullopt when some stone floats,
    // a column overflows or the counts cannot come from alternate moves.
    static std::optional<Position> fromBitboards(Bits mover, Bits both);

    bool canPlay(int col) const { return col >= 0 && col < kWidth && (mask_ & topMask(col)) == 0; }
    bool isWinningMove(int col) const {
        return canPlay(col) && (winningCells() & possible() & columnMask(col)) != 0;
    }
    void play(int col) { playBits((mask_ + bottomMask(col)) & columnMask(col)); }
    int nbMoves() const { return moves_; }

    // The player who just moved has four in a row: the game is over.
    bool isWon() const { return hasFour(current_ ^ mask_); }
    bool isFull() const { return moves_ == kCells; }
    bool canWinNext() const { return (winningCells() & possible()) != 0; }

    // The stones of the player to move, and of both players.
    Bits mover() const { return current_; }
    Bits both() const { return mask_; }
    // Unique per position: the mover's stones plus the filled cells, column by column.
    Bits key() const { return current_ + mask_; }
    // The key of the mirror image (columns reversed).
    Bits mirrorKey() const { return mirror(key()); }

    // The cells where each column takes its next token.
    Bits possible() const { return (mask_ + kBottom) & kBoard; }
    // Cells that would make four for the mover / for the opponent.
    Bits winningCells() const { return winningCells(current_, mask_); }
    Bits opponentWinningCells() const { return winningCells(current_ ^ mask_, mask_); }
    // The moves that do not let the opponent win at once (the mover cannot win at once).
    Bits nonLosingMoves() const { return nonLosingMoves(opponentWinningCells()); }
    // The same, given opponentWinningCells().
    Bits nonLosingMoves(Bits opp) const {
        const Bits poss = possible(), forced = poss & opp;
        if (forced & (forced - 1)) return 0; // two threats: one cannot block both
        // A select rather than a branch: whether a threat must be blocked varies at random.
        return (forced ? forced : poss) & ~(opp >> 1); // never play under an opponent's winning cell
    }
    // Every column holds an even number of tokens and the mover has no four even with every empty
    // cell of rows 1, 3 and 5: the opponent, answering each move on top of it, keeps it from winning.
    bool opponentHoldsByClaimEven() const {
        constexpr Bits oddRows = kBottom * 0x15, evenRows = kBottom * 0x2A; // rows 1, 3, 5 and 2, 4, 6
        return (possible() & evenRows) == 0 && !hasFour(current_ | (oddRows & ~mask_));
    }
    // The same, and the opponent makes four with the empty cells of rows 2, 4 and 6: it wins.
    bool opponentWinsByClaimEven() const {
        constexpr Bits evenRows = kBottom * 0x2A;
        return hasFour((current_ ^ mask_) | (evenRows & ~mask_));
    }
    // Threats the mover would hold after playing the cell `move`.
    int threatsAfter(Bits move) const { return popcount(threatsCells(move)); }
    Bits threatsCells(Bits move) const { return winningCells(current_ | move, mask_); }
    // threatsCells of the moves `playable & columns[i]` for i in [0, count), without the move's own
    // cell, and how many of them lie within `reach`, several moves at once in vector registers:
    // four where the processor has AVX2, else two. `columns` holds eight column masks, zero past
    // count; `cells` and `counts` take eight.
    void threatsCells(Bits playable, const Bits* columns, int count, Bits reach, Bits* cells,
                      Bits* counts) const;

    void playBits(Bits move) {
        current_ ^= mask_;
        mask_ |= move;
        ++moves_;
    }

    static constexpr Bits bottomMask(int col) { return Bits{1} << (col * (kHeight + 1)); }
    static constexpr Bits topMask(int col) { return Bits{1} << (kHeight - 1 + col * (kHeight + 1)); }
    static constexpr Bits columnMask(int col) { return ((Bits{1} << kHeight) - 1) << (col * (kHeight + 1)); }
    // Without a popcount instruction in every x86-64, the builtin is a call into libgcc.
    static constexpr int popcount(Bits b) {
        b -= (b >> 1) & 0x5555555555555555ULL;
        b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
        b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return static_cast<int>((b * 0x0101010101010101ULL) >> 56);
    }
    using Pair = Bits __attribute__((vector_size(16)));
    // popcount of both halves at once.
    static Pair popcounts(Pair b) {
        b -= (b >> 1) & 0x5555555555555555ULL;
        b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
        b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
#ifdef __SSE2__
        // The bytes of each half summed in one instruction.
        return std::bit_cast<Pair>(_mm_sad_epu8(std::bit_cast<__m128i>(b), _mm_setzero_si128()));
#else
        b += b >> 8;
        b += b >> 16;
        b += b >> 32;
        return b & 0x7F;
#endif
    }
    static Bits mirror(Bits b) {
        Bits r = 0;
        for (int c = 0; c < kWidth; ++c)
            r |= ((b >> (c * (kHeight + 1))) & 0x7F) << ((kWidth - 1 - c) * (kHeight + 1));
        return r;
    }
    static bool hasFour(Bits s) {
        return runs<1>(s) | runs<kHeight + 1>(s) | runs<kHeight>(s) | runs<kHeight + 2>(s);
    }

  private:
    static constexpr Bits kBottom = 0x0040810204081ULL; // the bottom cell of each column
    static constexpr Bits kBoard = kBottom * ((Bits{1} << kHeight) - 1);

    // Empty cells that complete a four of `stones` (whether playable yet or not).
    static Bits winningCells(Bits stones, Bits mask) {
        const Bits r = ((stones << 1) & (stones << 2) & (stones << 3)) | // vertical
                       lineCells<kHeight + 1>(stones) | lineCells<kHeight>(stones) |
                       lineCells<kHeight + 2>(stones);
        return r & (kBoard ^ mask);
    }
    // Cells that complete a four of `stones` along the direction of step d (shifts by constants).
    template <int d, class B> static B lineCells(B s) {
        const B up = (s << d) & (s << 2 * d), down = (s >> d) & (s >> 2 * d);
        return (up & (s << 3 * d)) | (up & (s >> d)) | (down & (s << d)) | (down & (s >> 3 * d));
    }

    void threatsCellsAvx2(Bits playable, const Bits* columns, int count, Bits reach, Bits* cells,
                          Bits* counts) const;

    template <int d> static bool runs(Bits s) {
        const Bits m = s & (s >> d);
        return (m & (m >> 2 * d)) != 0;
    }

    Bits current_ = 0;
    Bits mask_ = 0;
    int moves_ = 0;
};

// The score of the mover winning with its next token.
inline int winScore(const Position& p) {
    return (kCells + 1 - p.nbMoves()) / 2;
}

} // namespace aligno::solver

/*
 * Builds positions from a move list or from two bitboards, refusing input that breaks the rules
 * each one checks, and computes the threats left by several candidate moves at once. The threat
 * routine picks its vector width at run time; both widths give the same results for the requested
 * moves.
 */
#include "solver/position.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace aligno::solver {

namespace {
#if defined(__x86_64__)
// Set during static initialisation; a call made before that reads false and takes the two-lane
// path.
const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif
} // namespace

// Works in whole vectors, so it reads and writes past count: with count 5, six entries here and
// eight with AVX2. A zero mask plays nothing, so those extra entries show the mover's present
// threats and mean nothing to the caller.
void Position::threatsCells(Bits playable, const Bits* columns, int count, Bits reach, Bits* cells,
                            Bits* counts) const {
#if defined(__x86_64__)
    if (kHasAvx2) return threatsCellsAvx2(playable, columns, count, reach, cells, counts);
#endif
    const Bits empty = kBoard ^ mask_;
    for (int i = 0; i < count; i += 2) {
        Pair masks;
        __builtin_memcpy(&masks, columns + i, sizeof masks);
        const Pair moves = playable & masks, stones = current_ | moves;
        const Pair r = (((stones << 1) & (stones << 2) & (stones << 3)) | lineCells<kHeight + 1>(stones) |
                        lineCells<kHeight>(stones) | lineCells<kHeight + 2>(stones)) &
                       empty;
        const Pair n = popcounts(r & reach);
        // `empty` predates the move, so a move that itself completes a four still has its own cell
        // in r; it is cleared here.
        const Pair left = r & ~moves;
        __builtin_memcpy(cells + i, &left, sizeof left);
        __builtin_memcpy(counts + i, &n, sizeof n);
    }
}

#if defined(__x86_64__)
namespace {
using Quad = Position::Bits __attribute__((vector_size(32)));
// Position::lineCells for four moves at once, compiled for AVX2 as it must be to take such a vector.
template <int d> __attribute__((target("avx2"), always_inline)) inline Quad lineCells(Quad s) {
    const Quad up = (s << d) & (s << 2 * d), down = (s >> d) & (s >> 2 * d);
    return (up & (s << 3 * d)) | (up & (s >> d)) | (down & (s << d)) | (down & (s >> 3 * d));
}
} // namespace

// Compiled for AVX2 whatever the build targets, so it may run only once kHasAvx2 has been checked.
__attribute__((target("avx2"))) void Position::threatsCellsAvx2(Bits playable, const Bits* columns, int count,
                                                                Bits reach, Bits* cells, Bits* counts) const {
    const Bits empty = kBoard ^ mask_;
    for (int i = 0; i < count; i += 4) {
        Quad masks;
        __builtin_memcpy(&masks, columns + i, sizeof masks);
        const Quad moves = playable & masks, stones = current_ | moves;
        // The solver:: prefix is needed: inside a member, the plain name would find
        // Position::lineCells instead.
        const Quad r =
            (((stones << 1) & (stones << 2) & (stones << 3)) | solver::lineCells<kHeight + 1>(stones) |
             solver::lineCells<kHeight>(stones) | solver::lineCells<kHeight + 2>(stones)) &
            empty;
        Quad b = r & reach;
        b -= (b >> 1) & 0x5555555555555555ULL;
        b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
        b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        // Each byte now holds its own bit count; summing absolute differences from zero adds the
        // eight bytes of each 64-bit lane.
        const Quad n =
            __builtin_bit_cast(Quad, _mm256_sad_epu8(__builtin_bit_cast(__m256i, b), _mm256_setzero_si256()));
        const Quad left = r & ~moves;
        __builtin_memcpy(cells + i, &left, sizeof left);
        __builtin_memcpy(counts + i, &n, sizeof n);
    }
}
#endif

// Replays the moves from the empty board, so an empty string gives that board.
std::optional<Position> Position::fromMoves(std::string_view moves, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<Position> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    Position p;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const char ch = moves[i];
        const std::string where = " (coup " + std::to_string(i + 1) + ")";
        if (ch < '1' || ch > '7') {
            // Where char is signed, a byte from 0x80 up would otherwise print as a negative code.
            const auto byte = static_cast<unsigned char>(ch);
            std::string shown = byte >= 0x20 && byte < 0x7F ? "« " + std::string(1, ch) + " »"
                                                            : "de code " + std::to_string(byte);
            return fail("caractère invalide " + shown + where + ", seuls 1 à 7 sont permis");
        }
        // Tested before each move, so the winning move may come last: "1212121" is accepted, while
        // "12121211" fails before move 8.
        if (p.isWon()) return fail("partie déjà gagnée avant le coup " + std::to_string(i + 1));
        const int col = ch - '1';
        if (!p.canPlay(col)) return fail("colonne " + std::string(1, ch) + " pleine" + where);
        p.play(col);
    }
    return p;
}

// Does not look for fours, so a board already won can be accepted.
std::optional<Position> Position::fromBitboards(Bits mover, Bits both) {
    if ((mover & ~both) != 0 || (both & ~kBoard) != 0) return std::nullopt;
    for (int c = 0; c < kWidth; ++c) {
        const Bits col = (both >> (c * (kHeight + 1))) & 0x7F;
        // Adding 1 to a column filled from the bottom carries past all its stones: 0111 & 1000 is
        // 0. With a hole, 0101 & 0110 leaves 0100.
        if ((col & (col + 1)) != 0) return std::nullopt; // a hole under a stone
    }
    // With 7 stones the mover must own 3, and with 8 it must own 4.
    const int total = popcount(both), own = popcount(mover);
    // The mover has placed half of the stones, rounded down.
    if (own != total / 2) return std::nullopt;
    Position p;
    p.current_ = mover;
    p.mask_ = both;
    p.moves_ = total;
    return p;
}

} // namespace aligno::solver

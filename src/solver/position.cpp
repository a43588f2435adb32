#include "solver/position.h"

namespace aligno::solver {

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
            const auto byte = static_cast<unsigned char>(ch);
            std::string shown = byte >= 0x20 && byte < 0x7F ? "« " + std::string(1, ch) + " »"
                                                            : "de code " + std::to_string(byte);
            return fail("caractère invalide " + shown + where + ", seuls 1 à 7 sont permis");
        }
        if (p.isWon()) return fail("partie déjà gagnée avant le coup " + std::to_string(i + 1));
        const int col = ch - '1';
        if (!p.canPlay(col)) return fail("colonne " + std::string(1, ch) + " pleine" + where);
        p.play(col);
    }
    return p;
}

std::optional<Position> Position::fromBitboards(Bits mover, Bits both) {
    if ((mover & ~both) != 0 || (both & ~kBoard) != 0) return std::nullopt;
    for (int c = 0; c < kWidth; ++c) {
        const Bits col = (both >> (c * (kHeight + 1))) & 0x7F;
        if ((col & (col + 1)) != 0) return std::nullopt; // a hole under a stone
    }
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

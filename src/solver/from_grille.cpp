#include "solver/from_grille.h"

namespace aligno::solver {

std::optional<Position> positionFromGrille(const aligno::Grille& grille, std::uint8_t joueur) {
    if (joueur != 1 && joueur != 2) return std::nullopt;
    Position::Bits green = 0, red = 0;
    for (int col = 0; col < kWidth; ++col) {
        for (int row = 0; row < kHeight; ++row) {
            // Row 6 of the table is the bottom of the board.
            const std::string& code = grille.cell(col + 1, kHeight - row);
            const Position::Bits bit = Position::Bits{1} << (col * (kHeight + 1) + row);
            if (code == "V" || code == "G")
                green |= bit;
            else if (code == "R" || code == "H")
                red |= bit;
            else if (code != " ")
                return std::nullopt;
        }
    }
    const Position::Bits mover = joueur == 1 ? green : red;
    const Position::Bits other = joueur == 1 ? red : green;
    if (Position::hasFour(mover)) return std::nullopt;
    const int own = Position::popcount(mover), theirs = Position::popcount(other);
    // Either the mover started and both have played as often, or the other started and leads by one.
    if (own != theirs && own + 1 != theirs) return std::nullopt;
    return Position::fromBitboards(mover, green | red);
}

} // namespace aligno::solver

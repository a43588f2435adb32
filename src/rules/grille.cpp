/*
 * Stores a cell's code after checking its coordinates, then notifies the listener if one is set.
 */
#include "rules/grille.h"

#include <stdexcept>

namespace aligno {

void Grille::setCell(int c, int r, std::string code) {
    // Without the column test, (9, 0) would have index 9 and overwrite (0, 1).
    if (c < 0 || c >= ColCount || r < 0 || r >= RowCount) throw std::out_of_range("cell outside the board");
    cells_[index(c, r)] = std::move(code);
    if (onCellChanged) onCellChanged(c, r);
}

} // namespace aligno

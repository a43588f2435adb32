#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace aligno {

// The 9 x 8 cell table of the board: a one-character code per cell, border ring included.
// Column 0 and 8, row 0 and 7 form the hidden border; row 1 is the top of the playing area.
class Grille {
  public:
    static constexpr int ColCount = 9;
    static constexpr int RowCount = 8;

    const std::string& cell(int c, int r) const { return cells_.at(index(c, r)); }
    // Every assignment reports the changed cell so that its view can repaint it.
    void setCell(int c, int r, std::string code);

    std::function<void(int c, int r)> onCellChanged;

    // The one place of cell (c, r) in the table, row by row: a row snapshot and the lines string
    // lay the cells out in the same order.
    static constexpr std::size_t index(int c, int r) { return static_cast<std::size_t>(r * ColCount + c); }

  private:
    std::array<std::string, ColCount * RowCount> cells_{};
};

} // namespace aligno

#pragma once

#include <array>
#include <cstddef>

#include "solver/position.h"

namespace aligno::solver {

// Centre columns first: they take part in the most fours.
inline constexpr std::array<int, kWidth> kColumnOrder{3, 2, 4, 1, 5, 0, 6};

// The columns of a node, highest rank first; equal ranks stay in the order they were added.
class MoveOrder {
  public:
    void add(int column, int rank) {
        int j = count_++;
        for (; j > 0 && ranks_[at(j - 1)] < rank; --j) {
            ranks_[at(j)] = ranks_[at(j - 1)];
            columns_[at(j)] = columns_[at(j - 1)];
        }
        ranks_[at(j)] = rank;
        columns_[at(j)] = column;
    }
    int size() const { return count_; }
    int operator[](int i) const { return columns_[at(i)]; }

  private:
    static std::size_t at(int i) { return static_cast<std::size_t>(i); }

    // Filled from the first, never read past count_: not zeroed, which cost a search's nodes more
    // than the sorting.
    std::array<int, kWidth> columns_;
    std::array<int, kWidth> ranks_;
    int count_ = 0;
};

} // namespace aligno::solver

#include "solver/transposition_table.h"

#include <algorithm>

namespace aligno::solver {

TranspositionTable::TranspositionTable(std::size_t mib)
    : buckets_(std::max<std::size_t>(1, (mib << 20) / (2 * sizeof(std::uint64_t)))),
      slots_(new std::atomic<std::uint64_t>[2 * buckets_]) {
    clear();
}

void TranspositionTable::clear() {
    for (std::size_t i = 0; i < 2 * buckets_; ++i)
        slots_[i].store(0, std::memory_order_relaxed);
}

} // namespace aligno::solver

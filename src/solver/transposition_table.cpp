#include "solver/transposition_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace aligno::solver {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

TranspositionTable::TranspositionTable(std::size_t mib)
    : buckets_(std::max<std::size_t>(1, (mib << 20) / (2 * sizeof(std::uint64_t)))) {
    const std::size_t bytes = buckets_ * 2 * sizeof(std::uint64_t);
    // An anonymous mapping is zero and costs nothing until a page is touched, so that a large table
    // does not delay the first answer; the extra huge page lets the table start on a 2 MiB boundary.
    mappedBytes_ = bytes + kHugePage;
    void* m = mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    mapped_ = m;
    const auto start = (reinterpret_cast<std::uintptr_t>(m) + kHugePage - 1) & ~(kHugePage - 1);
    slots_ = reinterpret_cast<std::uint64_t*>(start);
    // Random reads over the whole table miss the TLB with small pages; a refusal only costs speed.
    madvise(slots_, bytes, MADV_HUGEPAGE);
}

TranspositionTable::~TranspositionTable() {
    munmap(mapped_, mappedBytes_);
}

void TranspositionTable::clear() {
    std::memset(slots_, 0, buckets_ * 2 * sizeof(std::uint64_t));
}

} // namespace aligno::solver

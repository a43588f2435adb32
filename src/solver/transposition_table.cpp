#include "solver/transposition_table.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace aligno::solver {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kSmallPage = 4096;
constexpr std::size_t kBucketBytes = 2 * sizeof(std::uint64_t);
// The part in use at first, in small pages; the first of them are touched at once, the others
// by the search that needs them (a microsecond each, where a huge page takes more than one
// millisecond to clear).
constexpr std::size_t kFirstInUse = kHugePage;
constexpr std::size_t kTouched = std::size_t{256} << 10;
} // namespace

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
    // The first part keeps small ones, so that a fresh process's first searches do not wait for a
    // whole huge page to be cleared.
    if (bytes > kHugePage)
        madvise(slots_ + kHugePage / sizeof(std::uint64_t), bytes - kHugePage, MADV_HUGEPAGE);
    const std::size_t first = std::min(bytes, kFirstInUse);
    // An atomic change to nothing: the kernel provides the page, no entry can be undone.
    for (std::size_t at = 0; at < std::min(first, kTouched); at += kSmallPage)
        slot(at / sizeof(std::uint64_t)).fetch_or(0, std::memory_order_relaxed);
    inUse_.store(first / kBucketBytes, std::memory_order_relaxed);
}

TranspositionTable::~TranspositionTable() {
    munmap(mapped_, mappedBytes_);
}

TranspositionTable::Entry TranspositionTable::getFromBefore(std::uint64_t key) const {
    const std::size_t before = previous_.load(std::memory_order_relaxed);
    return before != 0 ? probe(bucket(key, before), key) : Entry{};
}

void TranspositionTable::clear() {
    std::memset(slots_, 0, buckets_ * kBucketBytes);
    inUse_.store(buckets_, std::memory_order_relaxed);
    previous_.store(0, std::memory_order_relaxed);
}

} // namespace aligno::solver

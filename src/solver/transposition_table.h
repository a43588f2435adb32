#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "solver/position.h"

namespace aligno::solver {

// Bounds on exact scores, shared by every search thread of one solver (the deepest positions go to
// each thread's own small table instead). Only its first page is touched at construction, and the
// part in use doubles each time the searches have explored as many positions as it has buckets:
// a small search never waits for the kernel to find and clear pages it hardly needs (2 MiB each,
// far longer when memory must be compacted for them), and a large one pays for its pages in
// proportion to its work. Entries stored before the part in use grows are lost, never misread. An entry is
// one 64-bit word holding the whole key, so a torn read cannot pair one position's key with another's value:
//   bits 15..63 key, 11..14 work (log2 of the positions searched), 8..10 best column (kNoMove: none),
//   6..7 bound, 0..5 score + 32.
class TranspositionTable {
  public:
    enum Bound : std::uint8_t { none = 0, lower = 1, upper = 2, exact = 3 };
    struct Entry {
        int score = 0;
        Bound bound = none;
        int move = kNoMove;
    };

    // Throws std::bad_alloc when the memory cannot be reserved.
    explicit TranspositionTable(std::size_t mib);
    ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    Entry get(std::uint64_t key) const {
        const Entry e = probe(bucket(key), key);
        if (e.bound != none || previous_.load(std::memory_order_relaxed) == 0) [[likely]]
            return e;
        return getFromBefore(key);
    }

    // The searches tell the table of the positions they explored, a batch at a time.
    void noteWork(std::uint64_t positions) {
        std::size_t in = inUse_.load(std::memory_order_relaxed);
        if (in == buckets_ && previous_.load(std::memory_order_relaxed) == 0) return;
        const std::uint64_t w = work_.fetch_add(positions, std::memory_order_relaxed) + positions;
        if (in < buckets_ && w >= in) {
            if (inUse_.compare_exchange_strong(in, std::min(buckets_, 2 * in), std::memory_order_relaxed)) {
                previous_.store(in, std::memory_order_relaxed);
                grownAt_.store(w, std::memory_order_relaxed);
            }
        } else if (in == buckets_ && w >= grownAt_.load(std::memory_order_relaxed) + 2 * buckets_) {
            // By now the searches have stored again what they still need.
            previous_.store(0, std::memory_order_relaxed);
        }
    }

    void prefetch(std::uint64_t key) const { __builtin_prefetch(slots_ + 2 * bucket(key)); }

    // `work` is the number of positions the search of this entry explored: an entry that cost
    // more keeps the first slot of its bucket, the second slot always takes the newest.
    void put(std::uint64_t key, int score, Bound bound, int move, std::uint64_t work) {
        const int w = work > 1 ? std::min(15, 63 - __builtin_clzll(work)) : 0;
        const std::uint64_t word = pack(key, score, bound, move, w);
        const std::size_t b = bucket(key);
        const std::atomic_ref<std::uint64_t> first = slot(2 * b);
        const std::uint64_t old = first.load(std::memory_order_relaxed);
        if ((old >> 15) == key || static_cast<int>((old >> 11) & 15) <= w)
            first.store(word, std::memory_order_relaxed);
        else
            slot(2 * b + 1).store(word, std::memory_order_relaxed);
    }

    // Only while no search uses the table; the whole table is in use afterwards.
    void clear();

    static std::uint64_t pack(std::uint64_t key, int score, Bound bound, int move, int work) {
        return key << 15 | static_cast<std::uint64_t>(work) << 11 |
               static_cast<std::uint64_t>(move & 7) << 8 | static_cast<std::uint64_t>(bound) << 6 |
               static_cast<std::uint64_t>(score + 32);
    }
    static Entry unpack(std::uint64_t w) {
        return {static_cast<int>(w & 0x3F) - 32, static_cast<Bound>((w >> 6) & 3),
                static_cast<int>((w >> 8) & 7)};
    }

  private:
    // Where the entry was stored before the part in use last grew.
    Entry getFromBefore(std::uint64_t key) const;
    Entry probe(std::size_t b, std::uint64_t key) const {
        for (std::size_t i = 0; i < 2; ++i) {
            const std::uint64_t w = slot(2 * b + i).load(std::memory_order_relaxed);
            if ((w >> 15) == key && (w & 0xC0) != 0) return unpack(w);
        }
        return {};
    }
    std::size_t bucket(std::uint64_t key) const {
        return bucket(key, inUse_.load(std::memory_order_relaxed));
    }
    static std::size_t bucket(std::uint64_t key, std::size_t buckets) {
        __extension__ using u128 = unsigned __int128;
        const std::uint64_t h = (key ^ (key >> 29)) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>((static_cast<u128>(h) * buckets) >> 64);
    }

    std::atomic_ref<std::uint64_t> slot(std::size_t i) const {
        return std::atomic_ref<std::uint64_t>(slots_[i]);
    }

    std::size_t buckets_;
    // The buckets in use, from the first; those in use before it last grew (0: none to look at);
    // the positions explored since the table was made, and when it last grew.
    std::atomic<std::size_t> inUse_{0};
    std::atomic<std::size_t> previous_{0};
    std::atomic<std::uint64_t> work_{0};
    std::atomic<std::uint64_t> grownAt_{0};
    void* mapped_ = nullptr;
    std::size_t mappedBytes_ = 0;
    std::uint64_t* slots_ = nullptr;
};

} // namespace aligno::solver

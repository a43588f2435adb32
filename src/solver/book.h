#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/position.h"

namespace aligno::solver {

// Exact scores of the early positions, where search is slowest. A position and its mirror image
// share one entry: key << 6 | (score + 32), the key being the smaller of the two. The file:
//   "ALIGNOLIVRE", the format version (1 byte, 3), the number of levels L (1 byte), then per
//   level its token count (1 byte, increasing) and its entry count (4 bytes, little-endian);
//   the entries, level after level, 7 bytes each, little-endian, ordered within a level by
//   key * kMix (mod 2^64) so that a lookup goes straight to its few neighbours; last, the 64-bit
//   FNV-1a checksum of every byte before it (8 bytes, little-endian).
// A book is refused whole when anything is wrong: size, header, checksum, an entry that is not a
// position of its level or whose score it cannot have, entries out of order, or scores of one
// level that disagree with those of the next.
class Book {
  public:
    static constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ULL;
    // Far more than any book we build (every position of 12 tokens is 29 MB): a larger file is
    // refused before anything is read.
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{64} << 20;

    // The book named by ALIGNO_LIVRE when that file is sound, else the one built into the
    // program; decoded at the first call. Null only in a program built without a book.
    static const Book* shared();
    // Why the file named by ALIGNO_LIVRE was refused (empty when none was named or it is used).
    static const std::string& sharedRefusal();
    // The book built into the program, decoded at the first call.
    static const Book* builtIn();

    // The file is opened without blocking and read only if it is a regular file of a plausible
    // size. On failure returns nullopt and, if error is non-null, sets the reason in French.
    static std::optional<Book> load(const std::string& path, std::string* error = nullptr);
    static std::optional<Book> fromBytes(std::string_view bytes, std::string name,
                                         std::string* error = nullptr);
    static std::string encode(std::vector<std::uint64_t> words);
    static bool save(const std::string& path, std::vector<std::uint64_t> words);

    static std::uint64_t word(const Position& p, int score) {
        return canonicalKey(p) << 6 | static_cast<std::uint64_t>(score + 32);
    }
    static std::uint64_t canonicalKey(const Position& p) {
        const std::uint64_t k = p.key(), m = p.mirrorKey();
        return k < m ? k : m;
    }
    // The position whose key is `key`, if any.
    static std::optional<Position> fromKey(std::uint64_t key);

    std::optional<int> find(const Position& p) const {
        const int n = p.nbMoves();
        if (((levels_ >> n) & 1) == 0) return std::nullopt; // no entry of that many tokens
        return findIn(n, canonicalKey(p));
    }
    // Bit n is set when the book holds positions of n tokens.
    std::uint64_t levels() const { return levels_; }
    int maxMoves() const { return maxMoves_; }
    std::size_t size() const { return size_; }
    std::vector<std::uint64_t> words() const;
    // The file it was read from, or "livre intégré".
    const std::string& path() const { return path_; }

  private:
    struct Level {
        std::size_t begin = 0, count = 0;
        int shift = 64; // a key's bucket: (key * kMix) >> shift
    };
    // The first entry of each bucket of a level, then its count: built at the level's first
    // lookup, so that a program answers its first position without reading the whole book.
    struct Directories {
        std::mutex building;
        std::array<std::atomic<const std::uint32_t*>, kCells + 1> ready{};
        std::array<std::vector<std::uint32_t>, kCells + 1> of{};
    };

    Book() = default;
    std::uint64_t entry(std::size_t i) const;
    std::optional<int> findIn(int tokens, std::uint64_t key) const;
    const std::uint32_t* directory(int tokens) const;
    static std::optional<Book> decode(Book b, std::size_t size, std::string* error, bool checkEntries);
    const char* readLevels(std::size_t size);
    const char* checkLevel(int tokens) const;
    const char* checkConsistency(int tokens) const;
    const unsigned char* base() const {
        return owned_.empty() ? external_ : reinterpret_cast<const unsigned char*>(owned_.data());
    }

    // A file's bytes are owned; the built-in book's are read where the program holds them.
    std::string owned_;
    const unsigned char* external_ = nullptr;
    std::size_t offset_ = 0; // of the first entry
    std::array<Level, kCells + 1> level_{};
    std::uint64_t levels_ = 0;
    int maxMoves_ = -1;
    std::size_t size_ = 0;
    std::string path_;
    std::unique_ptr<Directories> directories_ = std::make_unique<Directories>();
};

} // namespace aligno::solver

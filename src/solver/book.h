#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/position.h"

namespace aligno::solver {

// Exact scores of the early positions, where search is slowest. A position and its mirror image
// share one entry, the one of the smaller key. Within a level (a token count), an entry is the rank
// of its position among every arrangement of that many tokens (the columns' heights, then which
// tokens are the mover's), entries sorted by rank and coded as the gaps between ranks: a few bits
// an entry instead of a 49-bit key. The file, little-endian:
//   "ALIGNOLIVRE", the format version (1 byte, 4), the number of levels L (1 byte), then per
//   level its token count (1 byte, increasing), its entry count (4 bytes), the parameter k of its
//   gaps' code (1 byte), the shift of its buckets (1 byte) and the size of its coded entries in
//   bytes (4 bytes); then level after level its directory and its coded entries.
//   The ranks go in buckets of 2^shift, the entries in blocks of kBlock. The directory holds for
//   each bucket the last block that starts at or before it (4 bytes), then for each block its
//   first rank (8 bytes) and its offset in bits into the coded entries (4 bytes). A block codes
//   its first score, then for each next entry the gap to the previous rank minus one (exponential
//   Golomb of parameter k) and its score, every score as score + 32 in 6 bits, from the lowest bit
//   of each byte, the last byte padded with zeros.
//   Last, the 64-bit FNV-1a checksum of every byte before it (8 bytes).
// A book is refused whole when anything is wrong: size, header, checksum, a code that runs past
// its level or leaves bits over, an entry that is not a position of its level or whose score it
// cannot have, blocks out of order, or scores of one level that disagree with those of the next.
class Book {
  public:
    static constexpr std::size_t kBlock = 16;
    static constexpr int kScoreBits = 6;
    static constexpr int kScoreBias = 32;
    // Far more than any book we build (every position of 12 tokens would take some 10 MB): a larger
    // file is refused before anything is read.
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

    // An entry as words() gives it and encode takes it: the key, then the score in 6 bits.
    static std::uint64_t word(std::uint64_t key, int score) {
        return key << kScoreBits | static_cast<std::uint64_t>(score + kScoreBias);
    }
    static std::uint64_t word(const Position& p, int score) { return word(canonicalKey(p), score); }
    static std::uint64_t wordKey(std::uint64_t word) { return word >> kScoreBits; }
    static int wordScore(std::uint64_t word) {
        return static_cast<int>(word & ((std::uint64_t{1} << kScoreBits) - 1)) - kScoreBias;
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
        std::size_t count = 0;
        std::size_t blocks = 0;
        std::size_t buckets = 0;
        int shift = 0;          // a rank's bucket: rank >> shift
        std::size_t index = 0;  // the offset in the file of each bucket's first block
        std::size_t first = 0;  // of each block's first rank and offset
        std::size_t stream = 0; // the offset of its coded entries
        std::size_t bytes = 0;  // the size of its coded entries
        int k = 0;
        std::uint64_t ranks = 0; // the arrangements of its token count
    };
    struct Cursor;

    Book() = default;
    std::uint64_t firstRank(const Level& level, std::size_t block) const;
    std::size_t blockOffset(const Level& level, std::size_t block) const;
    std::size_t bucketStart(const Level& level, std::size_t bucket) const;
    std::optional<int> findIn(int tokens, std::uint64_t key) const;
    // Calls visit(key, score) for the entries of a level in order, at most `limit` of them; the
    // reason when its code is damaged.
    template <class Visit> const char* forEach(int tokens, std::size_t limit, Visit&& visit) const;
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
    std::array<Level, kCells + 1> level_{};
    std::uint64_t levels_ = 0;
    int maxMoves_ = -1;
    std::size_t size_ = 0;
    std::string path_;
};

} // namespace aligno::solver

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solver/position.h"

namespace aligno::solver {

// Exact scores of the early positions, where search is slowest. A position and its mirror image
// share one entry. The file: "ALIGNOLIVRE1", the largest token count held (1 byte), the entry
// count (4 bytes, little-endian), then the entries sorted by key, 8 bytes each, little-endian:
// key << 6 | (score + 32).
class Book {
  public:
    static constexpr const char* kFileName = "aligno-livre.bin";

    // The book found beside the executable or in the installed data folder, read on the first
    // call; null when there is none or it is unreadable. ALIGNO_LIVRE names another file.
    static const Book* shared();
    static std::optional<Book> load(const std::string& path, std::string* error = nullptr);
    static bool save(const std::string& path, std::vector<std::uint64_t> words, int maxMoves);
    static std::uint64_t word(const Position& p, int score) {
        return canonicalKey(p) << 6 | static_cast<std::uint64_t>(score + 32);
    }
    static std::uint64_t canonicalKey(const Position& p) {
        const std::uint64_t k = p.key(), m = p.mirrorKey();
        return k < m ? k : m;
    }

    std::optional<int> find(const Position& p) const;
    int maxMoves() const { return maxMoves_; }
    std::size_t size() const { return words_.size(); }
    const std::vector<std::uint64_t>& words() const { return words_; }
    const std::string& path() const { return path_; }

  private:
    std::vector<std::uint64_t> words_;
    int maxMoves_ = -1;
    std::string path_;
};

} // namespace aligno::solver

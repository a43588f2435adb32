#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "solver/book.h"
#include "solver/solver.h"

using namespace aligno::solver;

namespace {

std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("aligno-book-test-" + std::to_string(::getpid()) + "-" + name);
}

// The position whose key is `key` (the mover's stones plus the filled cells, column by column).
std::optional<Position> fromKey(std::uint64_t key) {
    Position::Bits mask = 0, mover = 0;
    for (int c = 0; c < kWidth; ++c) {
        const std::uint64_t v = (key >> (c * (kHeight + 1))) & 0x7F;
        int h = 0;
        while (h < kHeight && (std::uint64_t{2} << h) - 1 <= v)
            ++h;
        const std::uint64_t colMask = (std::uint64_t{1} << h) - 1;
        mask |= colMask << (c * (kHeight + 1));
        mover |= (v - colMask) << (c * (kHeight + 1));
    }
    return Position::fromBitboards(mover, mask);
}

TEST(Book, SavedEntriesAreFoundForAPositionAndItsMirror) {
    const auto path = tempFile("roundtrip");
    const Position a = *Position::fromMoves("1123"), b = *Position::fromMoves("4455");
    ASSERT_TRUE(Book::save(path.string(), {Book::word(b, -3), Book::word(a, 5)}, 4));
    const auto book = Book::load(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->maxMoves(), 4);
    EXPECT_EQ(book->find(a), 5);
    EXPECT_EQ(book->find(*Position::fromMoves("7765")), 5); // the mirror image of 1123
    EXPECT_EQ(book->find(b), -3);
    EXPECT_FALSE(book->find(*Position::fromMoves("1111")));
    EXPECT_FALSE(book->find(*Position::fromMoves("11234"))); // more tokens than the book holds
    EXPECT_EQ(fromKey(a.key())->key(), a.key());
}

// A damaged or foreign file is refused whole, never half-read.
TEST(Book, DamagedFilesAreRefused) {
    const auto path = tempFile("damaged");
    ASSERT_TRUE(Book::save(
        path.string(),
        {Book::word(*Position::fromMoves("1123"), 5), Book::word(*Position::fromMoves("4455"), -3)}, 4));
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto withByte = [&](std::size_t at, char v) {
        std::string s = good;
        s[at] = v;
        return s;
    };
    const std::size_t first = 12 + 1 + 4; // header: magic, token count, entry count
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"foreign", "not a book at all, just some text\n"},
        {"truncated", good.substr(0, good.size() - 3)},
        {"longer than its count", good + std::string(8, '\0')},
        {"huge count", withByte(16, '\x7F')},
        {"score out of range", withByte(first, '\x3F')},
        {"entries out of order", good.substr(0, first) + good.substr(first + 8, 8) + good.substr(first, 8)},
        {"too many tokens", withByte(12, 60)},
    };
    for (const auto& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_FALSE(Book::load(path.string())) << c.name;
    }
    std::filesystem::remove(path);
    EXPECT_FALSE(Book::load(path.string())) << "missing";
}

// The shipped book agrees with a search that does not use it.
TEST(Book, SampledEntriesAgreeWithTheSearch) {
    const auto book = Book::load(ALIGNO_BOOK_FILE);
    if (!book) GTEST_SKIP() << "no book at " << ALIGNO_BOOK_FILE;
    ASSERT_GT(book->size(), 0u);
    Solver solver(256, false, 4);
    // Decided positions search fastest: take the entries of the largest scores, then one draw.
    std::vector<std::uint64_t> words = book->words();
    std::stable_sort(words.begin(), words.end(), [](std::uint64_t x, std::uint64_t y) {
        return std::abs(static_cast<int>(x & 63) - 32) > std::abs(static_cast<int>(y & 63) - 32);
    });
#ifdef ALIGNO_SAMPLED
    const std::size_t sample = 1; // checked builds are some tens of times slower
#else
    const std::size_t sample = 3;
#endif
    words.resize(std::min(words.size(), sample));
    for (std::uint64_t w : words) {
        const auto p = fromKey(w >> 6);
        ASSERT_TRUE(p);
        EXPECT_LE(p->nbMoves(), book->maxMoves());
        EXPECT_EQ(solver.solve(*p).score, static_cast<int>(w & 63) - 32) << (w >> 6);
    }
}

} // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "solver/book.h"
#include "solver/solver.h"

using namespace aligno::solver;

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed after it.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("aligno-book-test-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(std::random_device{}()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

Position at(const char* moves) {
    return *Position::fromMoves(moves);
}

// The format's checksum, for files that are well formed but say something false.
std::string resealed(std::string bytes) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 0x100000001B3ULL;
    }
    for (std::size_t i = 0; i < 8; ++i)
        bytes[bytes.size() - 8 + i] = static_cast<char>((h >> (8 * i)) & 0xFF);
    return bytes;
}

std::vector<std::uint64_t> negated(std::vector<std::uint64_t> words) {
    for (std::uint64_t& w : words)
        w = Book::word(Book::wordKey(w), -Book::wordScore(w));
    return words;
}

int scoreOf(std::uint64_t w) {
    return Book::wordScore(w);
}

// A small book of two levels: 1123 and 4455 (4 tokens) and 11223 (5 tokens).
const std::vector<std::uint64_t> kSmall{Book::word(at("1123"), 5), Book::word(at("4455"), -3),
                                        Book::word(at("11223"), 2)};

TEST(Book, SavedEntriesAreFoundForAPositionAndItsMirrorAtTheirTokenCountOnly) {
    TempDir dir;
    ASSERT_TRUE(Book::save((dir.path / "b").string(), kSmall));
    const auto book = Book::load((dir.path / "b").string());
    ASSERT_TRUE(book);
    EXPECT_EQ(book->maxMoves(), 5);
    EXPECT_EQ(book->levels(), (std::uint64_t{1} << 4) | (std::uint64_t{1} << 5));
    EXPECT_EQ(book->size(), 3u);
    EXPECT_EQ(book->find(at("1123")), 5);
    EXPECT_EQ(book->find(at("7765")), 5); // the mirror image of 1123
    EXPECT_EQ(book->find(at("4455")), -3);
    EXPECT_EQ(book->find(at("11223")), 2);
    EXPECT_EQ(book->find(at("77665")), 2); // its mirror image
    EXPECT_FALSE(book->find(at("1111")));
    EXPECT_FALSE(book->find(at("112")));    // a token count the book does not hold
    EXPECT_FALSE(book->find(at("112345"))); // more tokens than the book holds
    EXPECT_EQ(Book::fromKey(at("11223").key())->key(), at("11223").key());
}

// Every score a position can have, the lowest and the highest included, comes back from its entry
// with the position's key, and the entries written and read back keep them.
TEST(Book, AnEntryGivesBackItsKeyAndEveryPossibleScore) {
    const Position p = at("4455");
    std::vector<std::uint64_t> words;
    for (int score = -(kCells / 2); score <= kCells / 2; ++score) {
        const std::uint64_t w = Book::word(p, score);
        EXPECT_EQ(Book::wordKey(w), Book::canonicalKey(p)) << score;
        EXPECT_EQ(Book::wordScore(w), score);
        EXPECT_EQ(Book::word(Book::wordKey(w), Book::wordScore(w)), w) << score;
    }
    const Position q = at("11223");
    const auto book = Book::fromBytes(Book::encode({Book::word(p, -18), Book::word(q, 18)}), "b");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->find(p), -18);
    EXPECT_EQ(book->find(q), 18);
    EXPECT_EQ(book->words(), (std::vector<std::uint64_t>{Book::word(p, -18), Book::word(q, 18)}));
}

// Every position of 6 tokens worth an entry, every third one left out (in `absent`), with scores
// that vary: enough entries that every bucket of the lookup is used.
struct LargeLevel {
    std::vector<std::uint64_t> words;
    std::vector<Position> absent;
};
LargeLevel largeLevel() {
    std::vector<Position> level{Position{}};
    for (int n = 0; n < 6; ++n) {
        std::unordered_set<std::uint64_t> seen;
        std::vector<Position> next;
        for (const Position& p : level)
            for (int c = 0; c < kWidth; ++c) {
                Position q = p;
                q.play(c);
                if (p.canPlay(c) && !p.isWinningMove(c) && seen.insert(Book::canonicalKey(q)).second)
                    next.push_back(q);
            }
        level = std::move(next);
    }
    LargeLevel l;
    for (const Position& p : level) {
        if (p.canWinNext() || p.nonLosingMoves() == 0) continue;
        if (l.words.size() % 3 == 0 && l.absent.size() < l.words.size() / 2)
            l.absent.push_back(p);
        else
            l.words.push_back(Book::word(p, static_cast<int>(l.words.size() % 7) - 3));
    }
    return l;
}

// The wrong scores and the absent positions found, over the whole level.
std::size_t misreadings(const Book& book, const LargeLevel& l) {
    std::size_t wrong = 0;
    for (std::uint64_t w : l.words)
        wrong += book.find(*Book::fromKey(Book::wordKey(w))) != scoreOf(w);
    for (const Position& p : l.absent)
        wrong += book.find(p).has_value();
    return wrong;
}

TEST(Book, EveryEntryOfALargeLevelIsFoundAndNoOther) {
    const LargeLevel l = largeLevel();
    ASSERT_GT(l.words.size(), 4000u);
    const auto book = Book::fromBytes(Book::encode(l.words), "large");
    ASSERT_TRUE(book);
    EXPECT_EQ(misreadings(*book, l), 0u);
}

// Threads that all start looking up at once, as the search threads do, all find the entries: a
// lookup only reads.
TEST(Book, ThreadsLookingUpAFreshLevelAtOnceAllFindItsEntries) {
    const LargeLevel l = largeLevel();
    const auto book = Book::fromBytes(Book::encode(l.words), "large");
    ASSERT_TRUE(book);
    std::vector<std::future<std::size_t>> threads;
    for (int t = 0; t < 4; ++t)
        threads.push_back(std::async(std::launch::async, [&] { return misreadings(*book, l); }));
    for (auto& t : threads)
        EXPECT_EQ(t.get(), 0u);
}

// The offsets of a book's parts, as its header gives them: for each level, the directory of its
// buckets, then its blocks' first ranks and offsets, then its coded entries.
struct Layout {
    struct Part {
        std::size_t buckets, ranks, offsets, stream, end; // ranks and offsets: of the first block
    };
    std::vector<Part> levels;
};
Layout layoutOf(const std::string& bytes) {
    auto le = [&](std::size_t at, int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= std::uint64_t{static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)])}
                 << (8 * i);
        return v;
    };
    const std::size_t count = static_cast<unsigned char>(bytes[12]);
    std::size_t at = 13 + 11 * count;
    Layout l;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t h = 13 + 11 * i;
        const auto tokens = static_cast<std::size_t>(static_cast<unsigned char>(bytes[h]));
        // Every arrangement of `tokens` tokens: the columns' heights times the mover's tokens.
        std::uint64_t heights = 0;
        for (std::uint64_t code = 0; code < 823543; ++code) { // 7^7 columns of 0 to 6 tokens
            std::uint64_t sum = 0;
            for (std::uint64_t c = code; c > 0; c /= 7)
                sum += c % 7;
            heights += sum == tokens;
        }
        std::uint64_t choose = 1;
        for (std::size_t k = 1; k <= tokens / 2; ++k)
            choose = choose * (tokens - tokens / 2 + k) / k;
        const std::size_t buckets = static_cast<std::size_t>(((heights * choose - 1) >> le(h + 6, 1)) + 1);
        const std::size_t blocks = (le(h + 1, 4) + Book::kBlock - 1) / Book::kBlock;
        Layout::Part p{at, at + 4 * buckets, at + 4 * buckets + 8, at + 4 * buckets + 12 * blocks, 0};
        p.end = p.stream + le(h + 7, 4);
        at = p.end;
        l.levels.push_back(p);
    }
    return l;
}

// A damaged or foreign file is refused whole, never half-read; each case says what it breaks.
TEST(Book, DamagedFilesAreRefused) {
    TempDir dir;
    const std::string good = Book::encode(kSmall);
    ASSERT_TRUE(Book::fromBytes(good, "good"));
    const Layout l = layoutOf(good);
    ASSERT_EQ(l.levels.size(), 2u);
    ASSERT_EQ(l.levels[1].end + 8, good.size());
    auto withByte = [](std::string s, std::size_t at, char v) {
        s[at] = v;
        return s;
    };
    auto with = [&](std::size_t at, char v) { return withByte(good, at, v); };
    // Two blocks of one level, the second made to start before the first.
    const LargeLevel large = largeLevel();
    const std::string two = Book::encode(
        {large.words.begin(), large.words.begin() + static_cast<std::ptrdiff_t>(Book::kBlock) + 1});
    const std::size_t secondRank = layoutOf(two).levels[0].ranks + 12;
    const std::string v3 = "ALIGNOLIVRE" + std::string(1, 3) + std::string(1, 1) + std::string(1, 4) +
                           std::string(1, 1) + std::string(3, '\0') + std::string(7, '\x11') +
                           std::string(8, '\0');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"foreign", "not a book at all, just some text\n"},
        {"the first format", "ALIGNOLIVRE1" + std::string(1, 4) + std::string(4, '\0')},
        {"the format of 7-byte entries", resealed(v3)},
        {"unknown version", resealed(with(11, 5))},
        {"truncated", good.substr(0, good.size() - 3)},
        {"truncated and resealed", resealed(good.substr(0, good.size() - 8))},
        {"longer than its counts", resealed(good + std::string(7, '\0'))},
        {"huge count", resealed(with(17, '\x7F'))},
        {"more entries than coded", resealed(with(14, 3))},
        {"coded entries longer than said", resealed(with(20, static_cast<char>(good[20] + 1)))},
        {"no level", resealed(with(12, 0))},
        {"levels out of order", resealed(with(13, 5))},
        {"too many tokens", resealed(with(24, 60))},
        {"gaps' parameter out of range", resealed(with(18, 41))},
        {"bucket pointing past the blocks", resealed(with(l.levels[0].buckets, 1))},
        {"first rank past every arrangement", resealed(with(l.levels[0].ranks + 6, '\x7F'))},
        {"block not where its level starts", resealed(with(l.levels[0].offsets, 1))},
        {"impossible score", resealed(with(l.levels[0].stream, '\x3F'))},
        // Rank 0: five tokens in the last column, whose mirror image has the entry.
        {"the rank of a mirror image", resealed(good.substr(0, l.levels[1].ranks) + std::string(8, '\0') +
                                                good.substr(l.levels[1].ranks + 8))},
        {"blocks out of order", resealed(withByte(two, secondRank, '\0'))},
    };
    for (const auto& c : cases) {
        write(dir.path / "b", c.bytes);
        std::string error;
        EXPECT_FALSE(Book::load((dir.path / "b").string(), &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    EXPECT_FALSE(Book::load((dir.path / "missing").string())) << "missing";
}

// Every single bit flipped anywhere in the file is caught.
TEST(Book, EverySingleBitFlipIsRefused) {
    const std::string good = Book::encode(kSmall);
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < good.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            std::string s = good;
            s[i] = static_cast<char>(s[i] ^ (1 << bit));
            accepted += Book::fromBytes(s, "flipped").has_value();
        }
    EXPECT_EQ(accepted, 0u);
}

// The shipped book, built into the library: it is the data file, the search agrees with it, and
// any change to it is refused.
TEST(ShippedBook, IsBuiltInAndIsTheDataFile) {
    const Book* book = Book::builtIn();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->path(), "livre intégré");
    EXPECT_NE(book->levels() & (std::uint64_t{1} << 8), 0u);
    const auto file = Book::load(ALIGNO_BOOK_FILE);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->words(), book->words());
    if (std::getenv("ALIGNO_LIVRE") == nullptr) {
        EXPECT_EQ(Book::shared(), book);
    }
}

TEST(ShippedBook, SampledEntriesAgreeWithTheSearch) {
    const Book* book = Book::builtIn();
    ASSERT_NE(book, nullptr);
    Solver solver(256, false, 4);
    // Decided positions search fastest: take the entries of the largest scores, then one draw.
    std::vector<std::uint64_t> words = book->words();
    std::stable_sort(words.begin(), words.end(), [](std::uint64_t x, std::uint64_t y) {
        return std::abs(scoreOf(x)) > std::abs(scoreOf(y));
    });
#ifdef ALIGNO_SAMPLED
    const std::size_t sample = 1; // checked builds are some tens of times slower
#else
    const std::size_t sample = 3;
#endif
    words.resize(std::min(words.size(), sample));
    for (std::uint64_t w : words) {
        const auto p = Book::fromKey(Book::wordKey(w));
        ASSERT_TRUE(p);
        EXPECT_EQ(solver.solve(*p).score, scoreOf(w)) << Book::wordKey(w);
    }
}

// Each entry whose children all have a score (in the book, or decided at once) holds the best of
// theirs: what the builder solved for one level agrees with what it solved for the next.
TEST(ShippedBook, EveryEntryWithEveryChildScoredHoldsTheBestOfTheirScores) {
    const Book* book = Book::builtIn();
    ASSERT_NE(book, nullptr);
    std::vector<std::uint64_t> words = book->words();
#ifdef ALIGNO_SAMPLED
    std::shuffle(words.begin(), words.end(), std::mt19937_64(5));
    words.resize(std::min<std::size_t>(words.size(), 20000));
#endif
    std::size_t checked = 0, wrong = 0;
    for (std::uint64_t w : words) {
        const Position p = *Book::fromKey(Book::wordKey(w));
        int best = -kCells;
        bool complete = true;
        for (int c = 0; c < kWidth && complete; ++c) {
            if (!p.canPlay(c)) continue;
            Position q = p;
            q.play(c);
            std::optional<int> s = book->find(q);
            if (q.canWinNext())
                s = winScore(q);
            else if (q.nonLosingMoves() == 0)
                s = -(kCells - q.nbMoves()) / 2;
            if (s)
                best = std::max(best, -*s);
            else
                complete = false;
        }
        if (!complete) continue;
        ++checked;
        if (best != scoreOf(w)) ++wrong;
    }
    EXPECT_GT(checked, words.size() / 50);
    EXPECT_EQ(wrong, 0u) << "of " << checked;
}

TEST(ShippedBook, RandomBitFlipsAndNegatedScoresAreRefused) {
    const std::string good = bytesOf(ALIGNO_BOOK_FILE);
    ASSERT_TRUE(Book::fromBytes(good, "good"));
    std::mt19937_64 rng(17);
    std::size_t accepted = 0;
    for (int i = 0; i < 40; ++i) {
        std::string s = good;
        const std::size_t at = rng() % s.size();
        s[at] = static_cast<char>(s[at] ^ (1 << (rng() % 8)));
        accepted += Book::fromBytes(s, "flipped").has_value();
    }
    EXPECT_EQ(accepted, 0u);
    const std::vector<std::uint64_t> words = Book::builtIn()->words();
    std::string error;
    // Negated in place, the checksum left as it was; then negated and resealed, as a file made by
    // a builder whose scores were all reversed would be.
    const std::string reversed = Book::encode(negated(words));
    ASSERT_EQ(reversed.size(), good.size());
    const std::string inPlace = reversed.substr(0, reversed.size() - 8) + good.substr(good.size() - 8);
    EXPECT_FALSE(Book::fromBytes(inPlace, "negated", &error));
    EXPECT_FALSE(Book::fromBytes(reversed, "negated and resealed", &error));
    // Negated only where the negated score is one the position could have: only the agreement of
    // each level with the next tells.
    std::vector<std::uint64_t> plausible = words;
    for (std::uint64_t& w : plausible) {
        const int tokens = Book::fromKey(Book::wordKey(w))->nbMoves();
        if (-scoreOf(w) >= -(kCells - 2 - tokens) / 2 && -scoreOf(w) <= (kCells - 1 - tokens) / 2)
            w = negated({w})[0];
    }
    EXPECT_FALSE(Book::fromBytes(Book::encode(plausible), "negated where it could be", &error));
    EXPECT_EQ(error, "scores contradictoires : livre abîmé");
}

// A FIFO, a device or a folder under the book's name is refused without waiting for a writer.
TEST(BookFile, OnlyARegularFileIsRead) {
    TempDir dir;
    const fs::path fifo = dir.path / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& p : {fifo, fs::path("/dev/zero"), dir.path}) {
        auto loading = std::async(std::launch::async, [&] { return Book::load(p.string()).has_value(); });
        const bool finished = loading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        EXPECT_TRUE(finished) << p << " blocked the load";
        if (!finished) {
            // Lets a load blocked in open() go on, so that the test can end.
            const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        EXPECT_FALSE(loading.get()) << p;
    }
}

// A huge file with a plausible header is refused from its size, before anything is read: the
// process does not grow by the file's size.
TEST(BookFile, AHugeSparseFileIsRefusedUnread) {
    TempDir dir;
    const std::uint32_t count = 1u << 26;
    std::string previous = "ALIGNOLIVRE1";
    previous.push_back(8);
    std::string current = "ALIGNOLIVRE";
    current.push_back(4);
    current.push_back(1);
    current.push_back(12);
    for (std::size_t i = 0; i < 4; ++i) {
        previous.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
        current.push_back(static_cast<char>((count >> (8 * i)) & 0xFF));
    }
    current.push_back(3);  // the gaps' parameter
    current.push_back(20); // the buckets' shift
    for (std::size_t i = 0; i < 4; ++i)
        current.push_back(static_cast<char>(((count * 2) >> (8 * i)) & 0xFF)); // the coded entries' bytes
    for (const std::string& header : {previous, current}) {
        const fs::path p = dir.path / "huge";
        write(p, header);
        // Entries of 8 bytes and no checksum in the first format; two bytes an entry now.
        fs::resize_file(p, header == previous ? header.size() + std::uint64_t{count} * 8
                                              : header.size() + std::uint64_t{count} * 2 + 8);
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        std::string error;
        EXPECT_FALSE(Book::load(p.string(), &error));
        ::getrusage(RUSAGE_SELF, &after);
        EXPECT_EQ(error, "taille invraisemblable");
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB more at the peak";
    }
}

// Runs the command line with a timeout, in `dir`; returns its standard output, its status in
// `status` (124 when it had to be stopped).
std::string run(const std::string& command, const fs::path& dir, int& status) {
    const fs::path out = dir / "out.txt";
    const std::string cmd = "cd '" + dir.string() + "' && timeout -s KILL 120 " + command + " >'" +
                            out.string() + "' 2>/dev/null";
    const int raw = std::system(cmd.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return bytesOf(out);
}

// The tool copied alone into an empty folder answers from the book inside it; ALIGNO_LIVRE names
// a book to use instead, and a damaged or blocking one is passed over for the built-in one.
// "4453 -2 2": solved from the book after 2 positions (without a book it takes millions).
TEST(BookFile, AToolCopiedAloneAnswersFromItsOwnBookOrTheOneNamed) {
    TempDir dir;
    fs::copy_file(ALIGNO_SOLVEUR, dir.path / "aligno-solveur");
    write(dir.path / "positions", "4453\n");
    ASSERT_TRUE(Book::save((dir.path / "other.bin").string(), {Book::word(at("4453"), 3)}));
    write(dir.path / "damaged.bin", Book::encode({Book::word(at("4453"), 3)}).substr(1));
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    const struct {
        const char* env;
        const char* expected;
    } cases[] = {
        {"env -u ALIGNO_LIVRE", "4453 -2 2 "},          {"env ALIGNO_LIVRE=other.bin", "4453 3 "},
        {"env ALIGNO_LIVRE=damaged.bin", "4453 -2 2 "}, {"env ALIGNO_LIVRE=fifo", "4453 -2 2 "},
        {"env ALIGNO_LIVRE=/dev/zero", "4453 -2 2 "},
    };
    for (const auto& c : cases) {
        int status = -1;
        const std::string out = run(std::string(c.env) + " ./aligno-solveur <positions", dir.path, status);
        EXPECT_EQ(status, 0) << c.env;
        EXPECT_EQ(out.substr(0, std::string(c.expected).size()), c.expected) << c.env;
    }
}

// The program itself carries the book: its executable holds the data file's bytes, so that a copy
// of it alone has the book that the tool above answers from.
TEST(BookFile, TheProgramHoldsTheWholeBook) {
    const std::string program = bytesOf(ALIGNO_PROGRAM);
    const std::string book = bytesOf(ALIGNO_BOOK_FILE);
    ASSERT_FALSE(book.empty());
    EXPECT_NE(std::search(program.begin(), program.end(),
                          std::boyer_moore_horspool_searcher(book.begin(), book.end())),
              program.end());
}

} // namespace

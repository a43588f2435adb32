#include "solver/book.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

// The bytes of the book file named at build time, in the read-only data of the library: a copy of
// the program alone finds its book, and nothing is read before the first search.
#ifdef ALIGNO_BOOK_FILE
asm(".pushsection .rodata.aligno_book, \"a\", @progbits\n"
    ".balign 64\n"
    ".globl aligno_book_begin\n"
    "aligno_book_begin:\n"
    ".incbin \"" ALIGNO_BOOK_FILE "\"\n"
    "aligno_book_end:\n"
    ".balign 8\n"
    ".globl aligno_book_size\n"
    "aligno_book_size:\n"
    ".quad aligno_book_end - aligno_book_begin\n"
    ".popsection\n");
extern "C" const unsigned char aligno_book_begin[];
extern "C" const std::uint64_t aligno_book_size;
#else
static const unsigned char aligno_book_begin[1] = {};
static const std::uint64_t aligno_book_size = 0;
#endif

namespace aligno::solver {

namespace {

static_assert(std::endian::native == std::endian::little, "the entries are read in place");

constexpr char kMagic[] = "ALIGNOLIVRE";
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
constexpr unsigned char kVersion = 4;
constexpr std::size_t kHeaderSize = kMagicSize + 2;
constexpr std::size_t kLevelHeaderSize = 11;
constexpr std::size_t kChecksumSize = 8;
// Larger parameters than this would code no book's gaps shorter.
constexpr int kMaxParameter = 40;
// Entries of a file checked against those of the next level each time it is decoded.
constexpr int kConsistencyChecks = 64;
constexpr std::size_t kConsistencyTries = 8192;

// ways[c][s]: the heights of c columns that hold s tokens; below[c][s][h]: those of c columns
// holding s tokens with a column of fewer than h before them; choose[n][m]: the binomials.
struct Counts {
    std::array<std::array<std::uint64_t, kCells + 1>, kWidth + 1> ways{};
    std::array<std::array<std::array<std::uint64_t, kHeight + 1>, kCells + 1>, kWidth> below{};
    std::array<std::array<std::uint64_t, kCells + 1>, kCells + 1> choose{};
    constexpr Counts() {
        ways[0][0] = 1;
        for (std::size_t c = 1; c <= kWidth; ++c)
            for (std::size_t s = 0; s <= kCells; ++s)
                for (std::size_t h = 0; h <= kHeight && h <= s; ++h)
                    ways[c][s] += ways[c - 1][s - h];
        for (std::size_t c = 0; c < kWidth; ++c)
            for (std::size_t s = 0; s <= kCells; ++s)
                for (std::size_t h = 1; h <= kHeight; ++h)
                    below[c][s][h] = below[c][s][h - 1] + (h - 1 <= s ? ways[c][s - (h - 1)] : 0);
        for (std::size_t n = 0; n <= kCells; ++n) {
            choose[n][0] = 1;
            for (std::size_t m = 1; m <= n; ++m)
                choose[n][m] = choose[n - 1][m - 1] + (m < n ? choose[n - 1][m] : 0);
        }
    }
};
constexpr Counts kCounts;

// The arrangements of `tokens` tokens: the columns' heights, times which of the tokens (the
// mover holds half of them, rounded down) are the mover's.
std::uint64_t arrangements(int tokens) {
    const auto t = static_cast<std::size_t>(tokens);
    return kCounts.ways[kWidth][t] * kCounts.choose[t][t / 2];
}

// The rank of a position's key among the arrangements of its token count: first by the heights
// of the columns from the left, then by the mover's tokens, column by column from the bottom.
std::uint64_t rankOf(std::uint64_t key, int tokens) {
    const auto t = static_cast<std::size_t>(tokens);
    std::uint64_t heights = 0, colours = 0;
    std::size_t left = t, ones = t / 2, placed = 0;
    for (int c = 0; c < kWidth; ++c) {
        const std::uint64_t v = (key >> (c * (kHeight + 1))) & 0x7F;
        const auto h = static_cast<std::size_t>(std::bit_width(v + 1)) - 1;
        const std::uint64_t mine = v - ((std::uint64_t{1} << h) - 1);
        heights += kCounts.below[static_cast<std::size_t>(kWidth - 1 - c)][left][h];
        left -= h;
        for (std::uint64_t m = mine; m != 0; m &= m - 1)
            colours += kCounts.choose[t - 1 - placed - static_cast<std::size_t>(std::countr_zero(m))][ones--];
        placed += h;
    }
    return heights * kCounts.choose[t][t / 2] + colours;
}

// The key of the arrangement of that rank (below arrangements(tokens)).
std::uint64_t keyOf(std::uint64_t rank, int tokens) {
    const auto t = static_cast<std::size_t>(tokens);
    std::uint64_t heights = rank / kCounts.choose[t][t / 2], colours = rank % kCounts.choose[t][t / 2];
    std::array<std::size_t, kWidth> h{};
    std::size_t left = t;
    for (std::size_t c = 0; c < kWidth; ++c) {
        const std::size_t after = kWidth - 1 - c;
        while (h[c] < kHeight && h[c] < left && heights >= kCounts.ways[after][left - h[c]])
            heights -= kCounts.ways[after][left - h[c]++];
        left -= h[c];
    }
    std::uint64_t key = 0;
    std::size_t ones = t / 2, placed = 0;
    for (std::size_t c = 0; c < kWidth; ++c) {
        std::uint64_t mine = 0;
        for (std::size_t r = 0; r < h[c]; ++r, ++placed) {
            const std::uint64_t below = kCounts.choose[t - 1 - placed][ones];
            if (ones > 0 && colours >= below) {
                colours -= below;
                mine |= std::uint64_t{1} << r;
                --ones;
            }
        }
        key |= (((std::uint64_t{1} << h[c]) - 1) + mine) << (c * (kHeight + 1));
    }
    return key;
}

std::uint64_t lowBits(std::uint64_t v, int n) {
    return n >= 64 ? v : v & ((std::uint64_t{1} << n) - 1);
}

// The bits of an exponential Golomb code of parameter k for v.
int codeBits(std::uint64_t v, int k) {
    return 2 * (static_cast<int>(std::bit_width((v >> k) + 1)) - 1) + 1 + k;
}

struct BitWriter {
    std::string& out;
    std::uint64_t pending = 0;
    int count = 0;

    void put(std::uint64_t v, int n) {
        for (; n > 32; n -= 32, v >>= 32)
            put(v, 32);
        pending |= lowBits(v, n) << count;
        count += n;
        for (; count >= 8; count -= 8, pending >>= 8)
            out.push_back(static_cast<char>(pending & 0xFF));
    }
    void gap(std::uint64_t v, int k) {
        const std::uint64_t m = (v >> k) + 1;
        const int zeros = static_cast<int>(std::bit_width(m)) - 1;
        put(0, zeros);
        put(1, 1);
        put(m, zeros);
        put(v, k);
    }
    void flush() {
        if (count > 0) out.push_back(static_cast<char>(pending & 0xFF));
        pending = 0;
        count = 0;
    }
};

std::uint64_t le64(const unsigned char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint64_t fnv1a(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001B3ULL;
    }
    return h;
}

void putLe(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The only positions the search asks the book about: the game goes on, the mover cannot win at
// once and has a move that does not lose at once.
bool worthAnEntry(const Position& p) {
    return !p.isWon() && !p.canWinNext() && p.nonLosingMoves() != 0;
}

// The scores such a position can have: the opponent cannot win with its next token, nor the mover
// with this one.
bool possibleScore(int score, int tokens) {
    return score >= -(kCells - 2 - tokens) / 2 && score <= (kCells - 1 - tokens) / 2;
}

// The book named by ALIGNO_LIVRE, or why it was refused.
struct Named {
    std::optional<Book> file;
    std::string refusal;
};

const Named& named() {
    static const Named n = [] {
        Named r;
        if (const char* env = std::getenv("ALIGNO_LIVRE"); env && *env) {
            std::string error;
            r.file = Book::load(env, &error);
            if (!r.file) r.refusal = "livre « " + std::string(env) + " » refusé : " + error;
        }
        return r;
    }();
    return n;
}

} // namespace

const Book* Book::shared() {
    const Named& n = named();
    return n.file ? &*n.file : builtIn();
}

const std::string& Book::sharedRefusal() {
    return named().refusal;
}

const Book* Book::builtIn() {
    static const std::optional<Book> book = []() -> std::optional<Book> {
        const auto size = static_cast<std::size_t>(aligno_book_size);
        if (size == 0) return std::nullopt;
        Book b;
        b.external_ = aligno_book_begin;
        b.path_ = "livre intégré";
        return decode(std::move(b), size, nullptr, false);
    }();
    return book ? &*book : nullptr;
}

std::optional<Position> Book::fromKey(std::uint64_t key) {
    Position::Bits mask = 0, mover = 0;
    for (int c = 0; c < kWidth; ++c) {
        // A column of h tokens reads (2^h - 1) + the mover's tokens: from 2^h - 1 to 2^(h+1) - 2.
        const std::uint64_t v = (key >> (c * (kHeight + 1))) & 0x7F;
        const int h = static_cast<int>(std::bit_width(v + 1)) - 1;
        if (h > kHeight) return std::nullopt;
        const std::uint64_t column = (std::uint64_t{1} << h) - 1;
        mask |= column << (c * (kHeight + 1));
        mover |= (v - column) << (c * (kHeight + 1));
    }
    if ((key >> (kWidth * (kHeight + 1))) != 0) return std::nullopt;
    return Position::fromBitboards(mover, mask);
}

std::optional<Book> Book::load(const std::string& path, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<Book> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // Without blocking: a FIFO or a device planted under the book's name must not hold the search.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENOENT ? "fichier introuvable" : "fichier illisible");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("fichier illisible");
    if (!S_ISREG(st.st_mode)) return fail("ce n'est pas un fichier ordinaire");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > kMaxBytes) return fail("taille invraisemblable");
    Book b;
    b.path_ = path;
    b.owned_.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (got < b.owned_.size()) {
        const ::ssize_t n = ::read(fd, b.owned_.data() + got, b.owned_.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail("erreur de lecture");
        if (n == 0) return fail("fichier tronqué pendant la lecture");
        got += static_cast<std::size_t>(n);
    }
    if (got == 0) return fail("fichier vide");
    return decode(std::move(b), got, error, true);
}

std::optional<Book> Book::fromBytes(std::string_view bytes, std::string name, std::string* error) {
    if (bytes.size() > kMaxBytes) {
        if (error) *error = "taille invraisemblable";
        return std::nullopt;
    }
    Book b;
    b.owned_.assign(bytes);
    b.path_ = std::move(name);
    if (b.owned_.empty()) {
        if (error) *error = "fichier vide";
        return std::nullopt;
    }
    return decode(std::move(b), bytes.size(), error, true);
}

std::optional<Book> Book::decode(Book b, std::size_t size, std::string* error, bool checkEntries) {
    auto fail = [&](const char* reason) -> std::optional<Book> {
        if (error) *error = reason;
        return std::nullopt;
    };
    const unsigned char* d = b.base();
    if (size < kHeaderSize + kChecksumSize || std::memcmp(d, kMagic, kMagicSize) != 0)
        return fail("ce n'est pas un livre d'ouvertures");
    if (d[kMagicSize] != kVersion) return fail("version du livre inconnue");
    // The built-in book's bytes were checked when the test of the data file ran; reading all of
    // them again would delay the program's first answer.
    if (checkEntries && fnv1a(d, size - kChecksumSize) != le64(d + size - kChecksumSize))
        return fail("somme de contrôle fausse : livre abîmé");
    if (const char* reason = b.readLevels(size)) return fail(reason);
    for (int tokens = 0; checkEntries && tokens <= kCells; ++tokens)
        if (const char* reason = b.checkLevel(tokens)) return fail(reason);
    for (int tokens = 0; checkEntries && tokens < kCells; ++tokens)
        if (const char* reason = b.checkConsistency(tokens)) return fail(reason);
    return b;
}

// Reads a level's coded entries; reads past their end find zeros.
struct Book::Cursor {
    const unsigned char* stream;
    std::size_t bytes;
    std::size_t pos = 0; // in bits

    // The next 56 bits at least. Eight bytes are read from the last ones: the checksum always
    // follows.
    std::uint64_t peek() const { return pos / 8 < bytes ? le64(stream + pos / 8) >> (pos % 8) : 0; }
    std::uint64_t bits(int n) { // n <= 32
        const std::uint64_t v = lowBits(peek(), n);
        pos += static_cast<std::size_t>(n);
        return v;
    }
    std::uint64_t wide(int n) { // n <= 64
        const std::uint64_t low = bits(std::min(n, 32));
        return n > 32 ? low | bits(n - 32) << 32 : low;
    }
    // A gap of parameter k; nullopt when the code is longer than any gap.
    std::optional<std::uint64_t> gap(int k) {
        const std::uint64_t w = peek();
        if (w != 0) {
            // Most codes lie whole in the bits at hand.
            const int zeros = std::countr_zero(w);
            const int length = 2 * zeros + 1 + k;
            if (length <= 56) {
                pos += static_cast<std::size_t>(length);
                const std::uint64_t m = (std::uint64_t{1} << zeros) | lowBits(w >> (zeros + 1), zeros);
                return (m - 1) << k | lowBits(w >> (2 * zeros + 1), k);
            }
        }
        return longGap(k);
    }
    std::optional<std::uint64_t> longGap(int k) {
        int zeros = 0;
        for (;;) {
            const std::uint64_t w = lowBits(peek(), 56);
            if (w != 0) {
                const int z = std::countr_zero(w);
                zeros += z;
                pos += static_cast<std::size_t>(z) + 1;
                break;
            }
            zeros += 56;
            pos += 56;
            if (zeros + k > 62) return std::nullopt;
        }
        if (zeros + k > 62) return std::nullopt;
        const std::uint64_t m = (std::uint64_t{1} << zeros) | wide(zeros);
        return (m - 1) << k | wide(k);
    }
};

// The header's levels; the reason when the header or the size is wrong.
const char* Book::readLevels(std::size_t size) {
    const unsigned char* d = base();
    const std::size_t levelCount = d[kMagicSize + 1];
    std::uint64_t at = kHeaderSize + kLevelHeaderSize * levelCount;
    if (levelCount == 0 || levelCount > kCells + 1 || size < at + kChecksumSize) return "en-tête invalide";
    int previous = -1;
    for (std::size_t i = 0; i < levelCount; ++i) {
        const unsigned char* l = d + kHeaderSize + kLevelHeaderSize * i;
        const int tokens = l[0];
        std::uint32_t count = 0, bytes = 0;
        std::memcpy(&count, l + 1, sizeof count);
        std::memcpy(&bytes, l + 7, sizeof bytes);
        if (tokens <= previous || tokens > kCells || count == 0 || count > arrangements(tokens) ||
            l[5] > kMaxParameter || l[6] > 63)
            return "en-tête invalide";
        previous = tokens;
        Level& level = level_[static_cast<std::size_t>(tokens)];
        level.count = count;
        level.blocks = (level.count + kBlock - 1) / kBlock;
        level.k = l[5];
        level.ranks = arrangements(tokens);
        level.shift = l[6];
        level.buckets = static_cast<std::size_t>(((level.ranks - 1) >> level.shift) + 1);
        level.index = static_cast<std::size_t>(std::min<std::uint64_t>(at, size));
        at += 4 * std::uint64_t{level.buckets};
        level.first = static_cast<std::size_t>(std::min<std::uint64_t>(at, size));
        at += 12 * std::uint64_t{level.blocks};
        level.stream = static_cast<std::size_t>(std::min<std::uint64_t>(at, size));
        level.bytes = bytes;
        at += bytes;
        size_ += level.count;
        levels_ |= std::uint64_t{1} << tokens;
        maxMoves_ = tokens;
    }
    if (size != at + kChecksumSize) return "taille de fichier incohérente";
    return nullptr;
}

std::uint64_t Book::firstRank(const Level& level, std::size_t block) const {
    return le64(base() + level.first + 12 * block);
}

std::size_t Book::bucketStart(const Level& level, std::size_t bucket) const {
    std::uint32_t block = 0;
    std::memcpy(&block, base() + level.index + 4 * bucket, sizeof block);
    return block;
}

std::size_t Book::blockOffset(const Level& level, std::size_t block) const {
    std::uint32_t offset = 0;
    std::memcpy(&offset, base() + level.first + 12 * block + 8, sizeof offset);
    return offset;
}

// The blocks in order, each where the one before ended, every rank an arrangement, every code
// within the level, the level's bits all used.
template <class Visit> const char* Book::forEach(int tokens, std::size_t limit, Visit&& visit) const {
    const Level& level = level_[static_cast<std::size_t>(tokens)];
    Cursor c{base() + level.stream, level.bytes};
    std::uint64_t rank = 0;
    std::size_t seen = 0;
    for (std::size_t b = 0; b < level.blocks && seen < limit; ++b) {
        const std::uint64_t first = firstRank(level, b);
        if (blockOffset(level, b) != c.pos || (b > 0 && first <= rank) || first >= level.ranks)
            return "entrées dans le désordre";
        rank = first;
        const std::size_t n = std::min(kBlock, level.count - b * kBlock);
        for (std::size_t i = 0; i < n && seen < limit; ++i, ++seen) {
            if (i > 0) {
                const auto gap = c.gap(level.k);
                if (!gap || *gap >= level.ranks - rank - 1)
                    return "entrée qui n'est pas une position du livre";
                rank += *gap + 1;
            }
            const int score = static_cast<int>(c.bits(kScoreBits)) - kScoreBias;
            if (c.pos > 8 * level.bytes) return "entrées tronquées";
            if (const char* reason = visit(keyOf(rank, tokens), score)) return reason;
        }
    }
    const auto padding = static_cast<int>((8 - c.pos % 8) % 8);
    if (seen == level.count && ((c.pos + 7) / 8 != level.bytes || lowBits(c.peek(), padding) != 0))
        return "octets en trop après les entrées";
    return nullptr;
}

// Every entry of the level is a position of that many tokens that the search asks about, with a
// score it can have, in the order of the lookups.
const char* Book::checkLevel(int tokens) const {
    if (((levels_ >> tokens) & 1) == 0) return nullptr;
    const Level& level = level_[static_cast<std::size_t>(tokens)];
    for (std::size_t bucket = 0, b = 0; bucket < level.buckets; ++bucket) {
        while (b + 1 < level.blocks && firstRank(level, b + 1) <= std::uint64_t{bucket} << level.shift)
            ++b;
        if (bucketStart(level, bucket) != b) return "index des entrées faux";
    }
    return forEach(tokens, level_[static_cast<std::size_t>(tokens)].count,
                   [&](std::uint64_t key, int score) -> const char* {
                       const auto p = fromKey(key);
                       if (!p || p->nbMoves() != tokens || key != canonicalKey(*p) || !worthAnEntry(*p))
                           return "entrée qui n'est pas une position du livre";
                       if (!possibleScore(score, tokens)) return "score impossible";
                       return nullptr;
                   });
}

// Where the book holds a position and all its children, its score is the best of theirs: a book
// whose scores were altered together, checksum and all, still disagrees with itself.
const char* Book::checkConsistency(int tokens) const {
    if (((levels_ >> tokens) & 1) == 0 || ((levels_ >> (tokens + 1)) & 1) == 0) return nullptr;
    std::vector<std::uint64_t> firsts;
    if (const char* reason = forEach(tokens, kConsistencyTries, [&](std::uint64_t key, int score) {
            firsts.push_back(word(key, score));
            return static_cast<const char*>(nullptr);
        }))
        return reason;
    int checked = 0;
    for (std::size_t i = 0; i < firsts.size() && checked < kConsistencyChecks; ++i) {
        const std::uint64_t w = firsts[i];
        const Position p = *fromKey(wordKey(w));
        int best = -kCells;
        bool complete = true;
        for (int c = 0; c < kWidth && complete; ++c) {
            if (!p.canPlay(c)) continue;
            Position q = p;
            q.play(c);
            std::optional<int> s;
            if (q.canWinNext())
                s = winScore(q);
            else if (q.nonLosingMoves() == 0)
                s = -(kCells - q.nbMoves()) / 2;
            else
                s = findIn(tokens + 1, canonicalKey(q));
            if (s)
                best = std::max(best, -*s);
            else
                complete = false;
        }
        if (!complete) continue;
        if (best != wordScore(w)) return "scores contradictoires : livre abîmé";
        ++checked;
    }
    return nullptr;
}

std::optional<int> Book::findIn(int tokens, std::uint64_t key) const {
    const Level& level = level_[static_cast<std::size_t>(tokens)];
    const std::uint64_t rank = rankOf(key, tokens);
    // The last block that starts at or before the rank: from the last one before its bucket.
    std::size_t b = bucketStart(level, static_cast<std::size_t>(rank >> level.shift));
    if (b >= level.blocks) return std::nullopt;
    while (b + 1 < level.blocks && firstRank(level, b + 1) <= rank)
        ++b;
    if (firstRank(level, b) > rank) return std::nullopt;
    Cursor c{base() + level.stream, level.bytes, blockOffset(level, b)};
    std::uint64_t at = firstRank(level, b);
    const std::size_t n = std::min(kBlock, level.count - b * kBlock);
    for (std::size_t i = 1;; ++i) {
        if (at == rank) return static_cast<int>(c.bits(kScoreBits)) - kScoreBias;
        if (i == n) return std::nullopt;
        c.pos += kScoreBits;
        const auto gap = c.gap(level.k);
        if (!gap) return std::nullopt;
        at += *gap + 1;
        if (at > rank) return std::nullopt;
    }
}

std::vector<std::uint64_t> Book::words() const {
    std::vector<std::uint64_t> out;
    out.reserve(size_);
    for (int tokens = 0; tokens <= kCells; ++tokens)
        if ((levels_ >> tokens) & 1)
            forEach(tokens, level_[static_cast<std::size_t>(tokens)].count,
                    [&](std::uint64_t key, int score) {
                        out.push_back(word(key, score));
                        return static_cast<const char*>(nullptr);
                    });
    return out;
}

std::string Book::encode(std::vector<std::uint64_t> words) {
    std::array<std::vector<std::pair<std::uint64_t, std::uint64_t>>, kCells + 1> byLevel{}; // rank, score
    std::sort(words.begin(), words.end(),
              [](std::uint64_t a, std::uint64_t b) { return wordKey(a) < wordKey(b); });
    words.erase(std::unique(words.begin(), words.end(),
                            [](std::uint64_t a, std::uint64_t b) { return wordKey(a) == wordKey(b); }),
                words.end());
    for (std::uint64_t w : words)
        if (const auto p = fromKey(wordKey(w)))
            byLevel[static_cast<std::size_t>(p->nbMoves())].emplace_back(rankOf(wordKey(w), p->nbMoves()),
                                                                         wordScore(w) + kScoreBias);
    std::string header(kMagic, kMagicSize), body;
    header.push_back(static_cast<char>(kVersion));
    const auto levelCount =
        std::count_if(byLevel.begin(), byLevel.end(), [](const auto& l) { return !l.empty(); });
    header.push_back(static_cast<char>(levelCount));
    for (std::size_t t = 0; t < byLevel.size(); ++t) {
        auto& level = byLevel[t];
        if (level.empty()) continue;
        std::sort(level.begin(), level.end());
        // The parameter that codes the level's gaps shortest.
        int k = 0;
        std::uint64_t shortest = ~std::uint64_t{0};
        for (int candidate = 0; candidate <= kMaxParameter; ++candidate) {
            std::uint64_t total = 0;
            for (std::size_t i = 0; i < level.size(); ++i)
                if (i % kBlock != 0)
                    total += static_cast<std::uint64_t>(
                        codeBits(level[i].first - level[i - 1].first - 1, candidate));
            if (total < shortest) {
                shortest = total;
                k = candidate;
            }
        }
        // About two buckets a block.
        const std::uint64_t ranks = arrangements(static_cast<int>(t));
        const std::size_t blocks = (level.size() + kBlock - 1) / kBlock;
        int shift = 0;
        while (((ranks - 1) >> shift) + 1 > 2 * blocks)
            ++shift;
        for (std::uint64_t bucket = 0, b = 0; bucket <= (ranks - 1) >> shift; ++bucket) {
            while (b + 1 < blocks && level[(b + 1) * kBlock].first <= bucket << shift)
                ++b;
            putLe(body, b, 4);
        }
        std::string stream;
        BitWriter bits{stream};
        for (std::size_t i = 0; i < level.size(); ++i) {
            if (i % kBlock == 0) {
                putLe(body, level[i].first, 8);
                putLe(body, 8 * stream.size() + static_cast<std::size_t>(bits.count), 4);
            } else {
                bits.gap(level[i].first - level[i - 1].first - 1, k);
            }
            bits.put(level[i].second, kScoreBits);
        }
        bits.flush();
        body += stream;
        header.push_back(static_cast<char>(t));
        putLe(header, level.size(), 4);
        header.push_back(static_cast<char>(k));
        header.push_back(static_cast<char>(shift));
        putLe(header, stream.size(), 4);
    }
    std::string out = header + body;
    putLe(out, fnv1a(reinterpret_cast<const unsigned char*>(out.data()), out.size()), 8);
    return out;
}

bool Book::save(const std::string& path, std::vector<std::uint64_t> words) {
    const std::string bytes = encode(std::move(words));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace aligno::solver

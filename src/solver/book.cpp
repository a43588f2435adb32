#include "solver/book.h"

#include "solver/solver.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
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
constexpr unsigned char kVersion = 3;
// A key has 49 bits, a score 6: an entry takes 7 bytes.
constexpr std::size_t kEntrySize = 7;
constexpr std::size_t kChecksumSize = 8;
// Entries of a file checked against those of the next level each time it is decoded.
constexpr int kConsistencyChecks = 64;
constexpr int kConsistencyTries = 8192;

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
    if (size < kMagicSize + 2 + kChecksumSize || std::memcmp(d, kMagic, kMagicSize) != 0)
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

// The header's levels; the reason when the header or the size is wrong.
const char* Book::readLevels(std::size_t size) {
    const unsigned char* d = base();
    const std::size_t levelCount = d[kMagicSize + 1];
    const std::size_t header = kMagicSize + 2 + 5 * levelCount;
    if (levelCount == 0 || levelCount > kCells + 1 || size < header + kChecksumSize)
        return "en-tête invalide";
    std::size_t total = 0;
    int previous = -1;
    for (std::size_t i = 0; i < levelCount; ++i) {
        const unsigned char* l = d + kMagicSize + 2 + 5 * i;
        const int tokens = l[0];
        std::uint32_t count = 0;
        std::memcpy(&count, l + 1, sizeof count);
        if (tokens <= previous || tokens > kCells || count == 0) return "en-tête invalide";
        previous = tokens;
        Level& level = level_[static_cast<std::size_t>(tokens)];
        level.begin = total;
        level.count = count;
        // About two entries a bucket: one or two cache lines a lookup.
        level.shift = 64 - std::max(1, static_cast<int>(std::bit_width(level.count)) - 2);
        total += count;
        levels_ |= std::uint64_t{1} << tokens;
        maxMoves_ = tokens;
    }
    if (size != header + kEntrySize * total + kChecksumSize) return "taille de fichier incohérente";
    offset_ = header;
    size_ = total;
    return nullptr;
}

// Every entry of the level is a position of that many tokens that the search asks about, with a
// score it can have, in the order of the lookups.
const char* Book::checkLevel(int tokens) const {
    if (((levels_ >> tokens) & 1) == 0) return nullptr;
    const Level& level = level_[static_cast<std::size_t>(tokens)];
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < level.count; ++i) {
        const std::uint64_t w = entry(level.begin + i);
        const std::uint64_t key = w >> 6;
        const auto p = fromKey(key);
        if (!p || p->nbMoves() != tokens || key != canonicalKey(*p) || !worthAnEntry(*p))
            return "entrée qui n'est pas une position du livre";
        if (!possibleScore(static_cast<int>(w & 63) - 32, tokens)) return "score impossible";
        const std::uint64_t h = key * kMix;
        if (i > 0 && h <= before) return "entrées dans le désordre";
        before = h;
    }
    return nullptr;
}

// Where the book holds a position and all its children, its score is the best of theirs: a book
// whose scores were altered together, checksum and all, still disagrees with itself.
const char* Book::checkConsistency(int tokens) const {
    if (((levels_ >> tokens) & 1) == 0 || ((levels_ >> (tokens + 1)) & 1) == 0) return nullptr;
    const Level& level = level_[static_cast<std::size_t>(tokens)];
    int checked = 0;
    const std::size_t tries = std::min<std::size_t>(level.count, kConsistencyTries);
    for (std::size_t i = 0; i < tries && checked < kConsistencyChecks; ++i) {
        const std::uint64_t w = entry(level.begin + i);
        const Position p = *fromKey(w >> 6);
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
        if (best != static_cast<int>(w & 63) - 32) return "scores contradictoires : livre abîmé";
        ++checked;
    }
    return nullptr;
}

// Eight bytes are read for seven: the checksum always follows the last entry.
std::uint64_t Book::entry(std::size_t i) const {
    return le64(base() + offset_ + kEntrySize * i) & ((std::uint64_t{1} << (8 * kEntrySize)) - 1);
}

const std::uint32_t* Book::directory(int tokens) const {
    Directories& d = *directories_;
    const auto t = static_cast<std::size_t>(tokens);
    if (const std::uint32_t* ready = d.ready[t].load(std::memory_order_acquire)) return ready;
    std::lock_guard lock(d.building);
    if (const std::uint32_t* ready = d.ready[t].load(std::memory_order_relaxed)) return ready;
    const Level& level = level_[t];
    std::vector<std::uint32_t>& dir = d.of[t];
    dir.assign((std::size_t{1} << (64 - level.shift)) + 1, 0);
    std::size_t bucket = 0;
    for (std::size_t i = 0; i < level.count; ++i) {
        for (const std::size_t to = ((entry(level.begin + i) >> 6) * kMix) >> level.shift; bucket <= to;
             ++bucket)
            dir[bucket] = static_cast<std::uint32_t>(i);
    }
    for (; bucket < dir.size(); ++bucket)
        dir[bucket] = static_cast<std::uint32_t>(level.count);
    d.ready[t].store(dir.data(), std::memory_order_release);
    return dir.data();
}

std::optional<int> Book::findIn(int tokens, std::uint64_t key) const {
    const Level& level = level_[static_cast<std::size_t>(tokens)];
    const std::uint32_t* dir = directory(tokens);
    const std::size_t bucket = (key * kMix) >> level.shift;
    for (std::size_t i = dir[bucket], end = dir[bucket + 1]; i < end; ++i) {
        const std::uint64_t w = entry(level.begin + i);
        if ((w >> 6) == key) return static_cast<int>(w & 63) - 32;
    }
    return std::nullopt;
}

std::vector<std::uint64_t> Book::words() const {
    std::vector<std::uint64_t> out(size_);
    for (std::size_t i = 0; i < size_; ++i)
        out[i] = entry(i);
    return out;
}

std::string Book::encode(std::vector<std::uint64_t> words) {
    std::array<std::vector<std::uint64_t>, kCells + 1> byLevel{};
    std::sort(words.begin(), words.end(),
              [](std::uint64_t a, std::uint64_t b) { return (a >> 6) < (b >> 6); });
    words.erase(std::unique(words.begin(), words.end(),
                            [](std::uint64_t a, std::uint64_t b) { return (a >> 6) == (b >> 6); }),
                words.end());
    for (std::uint64_t w : words)
        if (const auto p = fromKey(w >> 6)) byLevel[static_cast<std::size_t>(p->nbMoves())].push_back(w);
    std::string out(kMagic, kMagicSize);
    out.push_back(static_cast<char>(kVersion));
    const auto levelCount =
        std::count_if(byLevel.begin(), byLevel.end(), [](const auto& l) { return !l.empty(); });
    out.push_back(static_cast<char>(levelCount));
    for (std::size_t t = 0; t < byLevel.size(); ++t) {
        if (byLevel[t].empty()) continue;
        out.push_back(static_cast<char>(t));
        putLe(out, byLevel[t].size(), 4);
    }
    for (auto& level : byLevel) {
        std::sort(level.begin(), level.end(),
                  [](std::uint64_t a, std::uint64_t b) { return (a >> 6) * kMix < (b >> 6) * kMix; });
        for (std::uint64_t w : level)
            putLe(out, w, static_cast<int>(kEntrySize));
    }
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

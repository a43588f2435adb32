#include "solver/book.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifndef ALIGNO_DATADIR
#define ALIGNO_DATADIR "/usr/share/aligno"
#endif

namespace aligno::solver {

namespace {

constexpr char kMagic[] = "ALIGNOLIVRE1";
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
constexpr std::size_t kHeaderSize = kMagicSize + 1 + 4;
// Far more than all positions of up to 14 tokens: a larger count means a damaged file.
constexpr std::uint32_t kMaxEntries = 1u << 26;

std::vector<std::string> candidates() {
    std::vector<std::string> paths;
    if (const char* env = std::getenv("ALIGNO_LIVRE"); env && *env) {
        paths.emplace_back(env);
        return paths;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        paths.push_back((exe.parent_path() / Book::kFileName).string());
        paths.push_back((exe.parent_path().parent_path() / "share" / "aligno" / Book::kFileName).string());
    }
    paths.push_back(std::string(ALIGNO_DATADIR) + "/" + Book::kFileName);
    return paths;
}

} // namespace

const Book* Book::shared() {
    static const std::optional<Book> book = [] {
        for (const std::string& path : candidates()) {
            if (auto b = load(path)) return b;
        }
        return std::optional<Book>{};
    }();
    return book ? &*book : nullptr;
}

std::optional<Book> Book::load(const std::string& path, std::string* error) {
    auto fail = [&](const char* reason) -> std::optional<Book> {
        if (error) *error = reason;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return fail("fichier introuvable");
    const auto size = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    char header[kHeaderSize];
    if (!in.read(header, kHeaderSize) || std::memcmp(header, kMagic, kMagicSize) != 0)
        return fail("en-tête invalide");
    const int maxMoves = static_cast<unsigned char>(header[kMagicSize]);
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < 4; ++i)
        count |= static_cast<std::uint32_t>(static_cast<unsigned char>(header[kMagicSize + 1 + i]))
                 << (8 * i);
    if (maxMoves > kCells || count > kMaxEntries) return fail("en-tête invalide");
    if (size != kHeaderSize + std::uint64_t{count} * 8) return fail("taille de fichier incohérente");
    Book b;
    b.maxMoves_ = maxMoves;
    b.path_ = path;
    b.words_.resize(count);
    std::vector<unsigned char> raw(static_cast<std::size_t>(count) * 8);
    if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size())))
        return fail("fichier tronqué");
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t w = 0;
        for (std::size_t j = 0; j < 8; ++j)
            w |= static_cast<std::uint64_t>(raw[8 * i + j]) << (8 * j);
        if ((w & 63) > 64 - 11 || (w & 63) < 11) return fail("score invalide");
        if (i > 0 && (w >> 6) <= (b.words_[i - 1] >> 6)) return fail("entrées dans le désordre");
        b.words_[i] = w;
    }
    return b;
}

bool Book::save(const std::string& path, std::vector<std::uint64_t> words, int maxMoves) {
    std::sort(words.begin(), words.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(kMagic, kMagicSize);
    out.put(static_cast<char>(maxMoves));
    const auto count = static_cast<std::uint32_t>(words.size());
    for (std::size_t i = 0; i < 4; ++i)
        out.put(static_cast<char>((count >> (8 * i)) & 0xFF));
    for (std::uint64_t w : words)
        for (std::size_t j = 0; j < 8; ++j)
            out.put(static_cast<char>((w >> (8 * j)) & 0xFF));
    return static_cast<bool>(out.flush());
}

std::optional<int> Book::find(const Position& p) const {
    if (p.nbMoves() > maxMoves_) return std::nullopt;
    const std::uint64_t key = canonicalKey(p);
    const auto it = std::lower_bound(words_.begin(), words_.end(), key << 6);
    if (it == words_.end() || (*it >> 6) != key) return std::nullopt;
    return static_cast<int>(*it & 63) - 32;
}

} // namespace aligno::solver

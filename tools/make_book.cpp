// Builds the opening book: exact scores of early positions (mirror images once), solved by our own
// solver on several threads. Results go to a journal as they come, so that an interrupted run
// starts again where it stopped.
//   aligno-make-book --tokens N --out FILE [--threads T] [--table-mio M] [--sample K]
//                    [--merge BOOK]... [--assemble] [--derive] [--near D [--other E]] [--over MS]
// The positions of N tokens are enumerated level by level, each level deduplicated up to mirror
// image; those where the mover can win at once or has only losing moves are left out, since the
// search answers them without the book.
//   --sample K   only times K positions picked at random among them, and prints the spread.
//   --merge B    adds the entries of an existing book (repeatable).
//   --assemble   writes the book from the journal and the merged books without solving more.
//   --derive     scores the positions of N tokens from the entries of N + 1 tokens (merged books
//                and the journal of the N + 1 run), solving only those it cannot derive.
//   --play G     plays G games of a simple person against the computer at its best and prints the
//                time of the analysis of each position by token count (no book is built).
//   --near D     keeps only the positions reached when every move is within D points of the best
//                one, the scores of N - 1 tokens being taken from the merged books (a move of a
//                side that loses anyway counts as within D of the best when it loses no faster).
//   --over MS    puts in the book only the positions whose search took at least MS milliseconds:
//                the ones the search finds hardest (the journal keeps every time, so that a run
//                started again solves none twice).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "solver/book.h"
#include "solver/solver.h"

using namespace aligno::solver;

namespace {

constexpr std::array<int, kWidth> kOrder{3, 2, 4, 1, 5, 0, 6}; // centre first

bool worthABookEntry(const Position& p) {
    return !p.canWinNext() && p.nonLosingMoves() != 0;
}

// Every position of `tokens` tokens that a game can reach (won positions end the game), one per
// mirror pair, in the order the levels were walked: centre openings first.
std::vector<Position> level(int tokens) {
    std::vector<Position> current{Position{}};
    for (int n = 0; n < tokens; ++n) {
        std::unordered_set<std::uint64_t> seen;
        std::vector<Position> next;
        for (const Position& p : current) {
            for (int c : kOrder) {
                if (!p.canPlay(c) || p.isWinningMove(c)) continue;
                Position q = p;
                q.play(c);
                if (seen.insert(Book::canonicalKey(q)).second) next.push_back(q);
            }
        }
        current = std::move(next);
        std::cerr << "  " << current.size() << " positions of " << n + 1 << " tokens\n";
    }
    return current;
}

using Scores = std::unordered_map<std::uint64_t, int>;

// The exact score of `p` when its own entry, or the entries of all its children, are known.
std::optional<int> scoreOf(const Position& p, const Scores& known) {
    if (p.canWinNext()) return winScore(p);
    if (p.nonLosingMoves() == 0) return -(kCells - p.nbMoves()) / 2;
    if (const auto it = known.find(Book::canonicalKey(p)); it != known.end()) return it->second;
    return std::nullopt;
}

std::optional<int> deriveFromChildren(const Position& p, const Scores& known) {
    int best = -kCells;
    for (int c = 0; c < kWidth; ++c) {
        if (!p.canPlay(c)) continue;
        Position q = p;
        q.play(c);
        const auto s = scoreOf(q, known);
        if (!s) return std::nullopt;
        best = std::max(best, -*s);
    }
    return best;
}

// The score of `p` from the entries, derived through the levels between `p` and the deepest
// level held; what it derives is kept in `known`.
std::optional<int> scoreDeep(const Position& p, Scores& known, int deepest) {
    if (const auto s = scoreOf(p, known)) return s;
    if (p.nbMoves() >= deepest) return std::nullopt;
    int best = -kCells;
    for (int c = 0; c < kWidth; ++c) {
        if (!p.canPlay(c)) continue;
        Position q = p;
        q.play(c);
        const auto s = scoreDeep(q, known, deepest);
        if (!s) return std::nullopt;
        best = std::max(best, -*s);
    }
    known.emplace(Book::canonicalKey(p), best);
    return best;
}

// The children of `parents` reached by moves within `slack` points of the best (indexed by the
// mover's parity); at the last level, `tokens`, every child that is worth an entry.
std::vector<Position> nearLevel(int tokens, std::array<int, 2> slack, Scores& known, int deepest,
                                const std::vector<Position>& parents) {
    std::unordered_set<std::uint64_t> seen;
    std::vector<Position> out;
    std::size_t unscored = 0;
    for (const Position& p : parents) {
        std::array<std::optional<int>, kWidth> s{};
        // A win at once is the best move; a side that misses it plays a worse one.
        int best = p.canWinNext() ? winScore(p) : -kCells;
        for (int c = 0; c < kWidth; ++c) {
            if (!p.canPlay(c) || p.isWinningMove(c)) continue;
            Position q = p;
            q.play(c);
            s[static_cast<std::size_t>(c)] = scoreDeep(q, known, deepest);
            if (s[static_cast<std::size_t>(c)]) best = std::max(best, -*s[static_cast<std::size_t>(c)]);
        }
        for (int c : kOrder) {
            if (!p.canPlay(c) || p.isWinningMove(c)) continue;
            const auto sc = s[static_cast<std::size_t>(c)];
            if (!sc) ++unscored;
            // The last level keeps every move: the analysis of its parents scores them all.
            if (sc && p.nbMoves() + 1 < tokens &&
                -*sc < best - slack[static_cast<std::size_t>(p.nbMoves() % 2)])
                continue;
            Position q = p;
            q.play(c);
            if (q.nbMoves() == tokens && !worthABookEntry(q)) continue;
            if (seen.insert(Book::canonicalKey(q)).second) out.push_back(q);
        }
    }
    if (unscored) std::cerr << "  " << unscored << " moves without a score kept\n";
    return out;
}

// A person who takes a win, blocks a threat and otherwise plays anywhere.
int personMove(const Position& p, std::mt19937_64& rng) {
    for (int c = 0; c < kWidth; ++c)
        if (p.isWinningMove(c)) return c;
    const Position::Bits block = p.possible() & p.opponentWinningCells();
    std::vector<int> moves;
    for (int c = 0; c < kWidth; ++c)
        if ((block & Position::columnMask(c)) || (!block && p.canPlay(c))) moves.push_back(c);
    return moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
}

// Games of that person against the computer at its best, which starts every other game: the time
// of the analysis of every position up to 30 tokens, by token count, the table kept between the
// moves of a game.
int play(int games, int threads) {
    std::mt19937_64 rng(7);
    std::array<std::vector<double>, 31> times{};
    Solver solver(64, true, threads);
    for (int g = 0; g < games; ++g) {
        solver.reset();
        Position p;
        const bool computerStarts = g % 2 == 1;
        while (p.nbMoves() <= 30 && !p.isWon() && !p.isFull()) {
            const auto t0 = std::chrono::steady_clock::now();
            const Analysis a = solver.analyse(p);
            times[static_cast<std::size_t>(p.nbMoves())].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            int col = 0;
            if ((p.nbMoves() % 2 == 0) == computerStarts) {
                std::vector<int> best;
                int top = -kCells;
                for (int c = 0; c < kWidth; ++c) {
                    const auto sc = a.scores[static_cast<std::size_t>(c)];
                    if (!sc) continue;
                    if (*sc > top) best.clear();
                    if (*sc >= top) {
                        top = *sc;
                        best.push_back(c);
                    }
                }
                col = best[std::uniform_int_distribution<std::size_t>(0, best.size() - 1)(rng)];
            } else {
                col = personMove(p, rng);
            }
            if (p.isWinningMove(col)) break;
            p.play(col);
        }
    }
    const Book* book = Book::shared();
    std::printf("%d games against the computer at its best, %d threads, book: %s, %zu entries\n", games,
                threads, book ? book->path().c_str() : "none", book ? book->size() : 0);
    std::vector<double> all;
    for (std::size_t n = 0; n < times.size(); ++n) {
        auto& t = times[n];
        if (t.empty()) continue;
        std::sort(t.begin(), t.end());
        all.insert(all.end(), t.begin(), t.end());
        std::printf("  %2zu tokens: %4zu positions, median %8.1f ms, worst %8.1f ms\n", n, t.size(),
                    1e3 * t[t.size() / 2], 1e3 * t.back());
    }
    std::sort(all.begin(), all.end());
    if (!all.empty())
        std::printf("  all: %zu positions, median %.1f ms, worst %.1f ms, %zu over 100 ms\n", all.size(),
                    1e3 * all[all.size() / 2], 1e3 * all.back(),
                    static_cast<std::size_t>(all.end() - std::upper_bound(all.begin(), all.end(), 0.1)));
    return 0;
}

struct Options {
    int tokens = -1, threads = 1, sample = 0, slack = -1, other = -1, games = 0;
    double overMs = 0;
    std::size_t mib = 2048;
    std::string out;
    std::vector<std::string> merges;
    bool assemble = false, derive = false;
};

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assemble") {
            o.assemble = true;
            continue;
        }
        if (a == "--derive") {
            o.derive = true;
            continue;
        }
        if (i + 1 >= argc) break;
        const char* v = argv[++i];
        if (a == "--tokens")
            o.tokens = std::atoi(v);
        else if (a == "--threads")
            o.threads = std::atoi(v);
        else if (a == "--table-mio")
            o.mib = static_cast<std::size_t>(std::atol(v));
        else if (a == "--sample")
            o.sample = std::atoi(v);
        else if (a == "--out")
            o.out = v;
        else if (a == "--merge")
            o.merges.emplace_back(v);
        else if (a == "--near")
            o.slack = std::atoi(v);
        else if (a == "--other")
            o.other = std::atoi(v);
        else if (a == "--over")
            o.overMs = std::atof(v);
        else if (a == "--play")
            o.games = std::atoi(v);
    }
    return o;
}

// The scores known so far and the entries of the book being built.
struct Known {
    Scores scores;
    std::vector<std::uint64_t> words;
    std::unordered_set<std::uint64_t> tooEasy; // solved, but faster than --over
    int deepest = 0;                           // the largest token count of the merged books

    void add(std::uint64_t key, int score) {
        if (scores.emplace(key, score).second) words.push_back(Book::word(key, score));
    }
};

bool merge(const std::vector<std::string>& books, Known& known) {
    for (const std::string& m : books) {
        std::string error;
        const auto old = Book::load(m, &error);
        if (!old) {
            std::cerr << "cannot read " << m << ": " << error << "\n";
            return false;
        }
        for (std::uint64_t w : old->words())
            known.add(Book::wordKey(w), Book::wordScore(w));
        known.deepest = std::max(known.deepest, old->maxMoves());
        std::cerr << old->size() << " entries merged from " << m << "\n";
    }
    return true;
}

// The lines "<key> <score>" or "<key> <score> <milliseconds>" of an earlier run; returns how many
// were new.
std::size_t readJournal(const std::string& path, double overMs, Known& known) {
    std::ifstream in(path);
    std::string line;
    const std::size_t before = known.words.size();
    // A run stopped in the middle of a line leaves it unfinished, joined to the next one.
    while (std::getline(in, line)) {
        unsigned long long read = 0;
        int score = 0;
        double ms = -1;
        char end = 0;
        const int fields = std::sscanf(line.c_str(), "%llu %d %lf %c", &read, &score, &ms, &end);
        if (fields < 2 || fields > 3 || score < -21 || score > 21) continue;
        const auto key = static_cast<std::uint64_t>(read);
        const auto p = Book::fromKey(key);
        if (!p || Book::canonicalKey(*p) != key) continue;
        if (fields == 3 && ms < overMs)
            known.tooEasy.insert(key);
        else
            known.add(key, score);
    }
    return known.words.size() - before;
}

// The positions of the run: every one of its token count, or the near-best ones.
std::vector<Position> positionsOfTheRun(const Options& o, const Known& known) {
    std::vector<Position> todo;
    if (o.slack >= 0) {
        // The near-best positions of each level, from the scores of the levels below.
        Scores scores = known.scores; // derived scores of the levels between stay out of the book
        // With --other, one side keeps within `slack` and the other within `other`, each side in
        // turn: the games of a strong player against anyone.
        std::vector<std::array<int, 2>> roles{{o.slack, o.slack}};
        if (o.other >= 0) roles = {{o.slack, o.other}, {o.other, o.slack}};
        std::unordered_set<std::uint64_t> seen;
        for (const auto& role : roles) {
            std::vector<Position> current{Position{}};
            for (int n = 1; n <= o.tokens; ++n) {
                current = nearLevel(o.tokens, role, scores, known.deepest, current);
                std::cerr << "  " << current.size() << " near-best positions of " << n << " tokens\n";
            }
            for (const Position& p : current)
                if (seen.insert(Book::canonicalKey(p)).second) todo.push_back(p);
        }
    } else {
        for (const Position& p : level(o.tokens))
            if (worthABookEntry(p)) todo.push_back(p);
    }
    std::cerr << todo.size() << " positions of " << o.tokens << " tokens\n";
    return todo;
}

// Scores what the entries of the next level decide; returns the positions left to solve.
std::vector<Position> derive(const std::vector<Position>& todo, int tokens, Known& known) {
    std::size_t derived = 0;
    std::vector<Position> rest;
    for (const Position& p : todo) {
        const std::uint64_t key = Book::canonicalKey(p);
        if (known.scores.count(key)) continue;
        if (const auto s = deriveFromChildren(p, known.scores)) {
            known.add(key, *s);
            ++derived;
        } else {
            rest.push_back(p);
        }
    }
    std::cerr << derived << " derived from the entries of " << tokens + 1 << " tokens, " << rest.size()
              << " left to solve\n";
    return rest;
}

void printSpread(std::vector<double> times, double elapsed, int threads, std::uint64_t nodes) {
    const std::size_t f = times.size();
    if (f == 0) return;
    std::sort(times.begin(), times.end());
    double sum = 0;
    std::size_t over = 0;
    for (double t : times) {
        sum += t;
        if (t > 0.1) ++over;
    }
    std::fprintf(stderr,
                 "%zu solved in %.1f s on %d threads; per position: mean %.3f s, median %.3f s, "
                 "90%% %.3f s, worst %.3f s, %zu over 0.1 s; mean positions explored %.0f\n",
                 f, elapsed, threads, sum / static_cast<double>(f), times[f / 2], times[f * 9 / 10],
                 times.back(), over, static_cast<double>(nodes) / static_cast<double>(f));
}

// Solves the positions not known yet on `o.threads` threads, each result journalled (unless
// sampling) as it comes.
void solveAll(const std::vector<Position>& todo, const Options& o, const std::string& journal, Known& known) {
    std::ofstream log;
    if (o.sample == 0) log.open(journal, std::ios::app);
    std::atomic<std::size_t> next{0};
    std::mutex m;
    std::vector<double> times;
    std::uint64_t nodes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const auto since = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    // One table for all threads: neighbouring positions share most of their subtrees.
    const auto table = std::make_shared<TranspositionTable>(o.mib);
    auto work = [&] {
        Solver solver(table, true, 1);
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= todo.size()) return;
            const Position& p = todo[i];
            const std::uint64_t key = Book::canonicalKey(p);
            if (o.sample == 0 && (known.scores.count(key) || known.tooEasy.count(key))) continue;
            const auto s0 = std::chrono::steady_clock::now();
            const SolveResult r = solver.solve(p);
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
            std::lock_guard lock(m);
            times.push_back(secs);
            nodes += r.explored;
            if (1e3 * secs >= o.overMs) known.words.push_back(Book::word(p, r.score));
            if (log.is_open()) log << key << ' ' << r.score << ' ' << 1e3 * secs << '\n';
            if (times.size() % 1000 == 0) {
                log.flush(); // what a stopped run keeps
                std::cerr << times.size() << " of " << todo.size() << " solved in " << since() << " s\n";
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < o.threads; ++t)
        pool.emplace_back(work);
    for (auto& t : pool)
        t.join();
    log.flush();
    printSpread(std::move(times), since(), o.threads, nodes);
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parseOptions(argc, argv);
    if (o.games > 0) return play(o.games, o.threads);
    if (o.tokens < 1 || o.tokens > 16 || (o.out.empty() && o.sample == 0) || o.threads < 1) {
        std::cerr
            << "usage: aligno-make-book --tokens N --out FILE [--threads T] [--table-mio M] [--sample K]\n"
               "       [--merge BOOK]... [--assemble] [--derive] [--near D [--other E]] [--over MS]\n";
        return 2;
    }

    // What is already known: the merged books, then this run's journal.
    Known known;
    if (!merge(o.merges, known)) return 1;
    const std::string journal = o.out + ".journal";
    if (o.sample == 0)
        std::cerr << readJournal(journal, o.overMs, known) << " entries read from " << journal << "\n";

    std::vector<Position> todo = positionsOfTheRun(o, known);
    if (o.derive && o.sample == 0) todo = derive(todo, o.tokens, known);
    if (o.sample > 0) {
        std::mt19937_64 rng(1);
        std::shuffle(todo.begin(), todo.end(), rng);
        todo.resize(std::min<std::size_t>(todo.size(), static_cast<std::size_t>(o.sample)));
    }
    if (o.assemble) todo.clear();
    solveAll(todo, o, journal, known);
    if (o.sample > 0) return 0;
    if (!Book::save(o.out, known.words)) {
        std::cerr << "cannot write " << o.out << "\n";
        return 1;
    }
    std::cerr << known.words.size() << " entries written to " << o.out << "\n";
    return 0;
}

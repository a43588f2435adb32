// Builds the opening book: the exact score of every position of a given number of tokens (mirror
// images once), solved by our own solver on several threads. Results go to a journal as they
// come, so that an interrupted run starts again where it stopped.
//   aligno-make-book --tokens N --out FILE [--threads T] [--table-mio M] [--sample K]
//                    [--merge BOOK] [--assemble]
// With --sample K it only times K positions picked at random among them. --merge adds the entries
// of an existing book; --assemble writes the book from the journal without solving any more, so
// that a run stopped half-way still yields the positions it solved.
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
#include <unordered_set>
#include <vector>

#include "solver/book.h"
#include "solver/solver.h"

using namespace aligno::solver;

namespace {

// Positions of `tokens` tokens where the game is not over and the mover has neither an immediate
// win nor only losing moves: the search answers the others without looking at the book.
void collect(const Position& p, int tokens, std::unordered_set<std::uint64_t>& seen,
             std::vector<Position>& out) {
    if (p.nbMoves() == tokens) {
        if (p.canWinNext() || p.nonLosingMoves() == 0) return;
        if (seen.insert(Book::canonicalKey(p)).second) out.push_back(p);
        return;
    }
    for (int c : {3, 2, 4, 1, 5, 0, 6}) { // centre first: the positions of real games come early
        if (!p.canPlay(c) || p.isWinningMove(c)) continue;
        Position q = p;
        q.play(c);
        collect(q, tokens, seen, out);
    }
}

} // namespace

int main(int argc, char** argv) {
    int tokens = -1, threads = 1, sample = 0;
    std::size_t mib = 2048;
    std::string out, merge;
    bool assemble = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assemble") {
            assemble = true;
            continue;
        }
        if (i + 1 >= argc) break;
        const char* v = argv[++i];
        if (a == "--tokens")
            tokens = std::atoi(v);
        else if (a == "--threads")
            threads = std::atoi(v);
        else if (a == "--table-mio")
            mib = static_cast<std::size_t>(std::atol(v));
        else if (a == "--sample")
            sample = std::atoi(v);
        else if (a == "--out")
            out = v;
        else if (a == "--merge")
            merge = v;
    }
    if (tokens < 0 || tokens > 20 || (out.empty() && sample == 0) || threads < 1) {
        std::cerr
            << "usage: aligno-make-book --tokens N --out FILE [--threads T] [--table-mio M] [--sample K]\n";
        return 2;
    }
    std::unordered_set<std::uint64_t> seen;
    std::vector<Position> todo;
    collect(Position{}, tokens, seen, todo);
    std::cerr << todo.size() << " positions of " << tokens << " tokens\n";

    if (sample < 0) {
        todo.resize(std::min<std::size_t>(todo.size(), static_cast<std::size_t>(-sample)));
        sample = 1;
    } else if (sample > 0) {
        std::mt19937_64 rng(1);
        std::shuffle(todo.begin(), todo.end(), rng);
        todo.resize(std::min<std::size_t>(todo.size(), static_cast<std::size_t>(sample)));
    }

    // The journal: one line "key score" per solved position.
    const std::string journal = out + ".journal";
    std::vector<std::uint64_t> words;
    std::unordered_set<std::uint64_t> done;
    if (sample == 0) {
        std::ifstream in(journal);
        std::uint64_t key = 0;
        int score = 0;
        while (in >> key >> score) {
            if (done.insert(key).second) words.push_back(key << 6 | static_cast<std::uint64_t>(score + 32));
        }
        std::cerr << done.size() << " already in the journal\n";
    }
    int maxMoves = tokens;
    if (!merge.empty()) {
        std::string error;
        const auto old = Book::load(merge, &error);
        if (!old) {
            std::cerr << "cannot read " << merge << ": " << error << "\n";
            return 1;
        }
        for (std::uint64_t w : old->words())
            if (done.insert(w >> 6).second) words.push_back(w);
        maxMoves = std::max(maxMoves, old->maxMoves());
        std::cerr << old->size() << " entries merged from " << merge << "\n";
    }
    if (assemble) todo.clear();
    std::ofstream log;
    if (sample == 0) log.open(journal, std::ios::app);

    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::mutex m;
    double worst = 0;
    std::uint64_t nodes = 0;
    const auto t0 = std::chrono::steady_clock::now();
    // One table for all threads: neighbouring positions share most of their subtrees.
    const auto table = std::make_shared<TranspositionTable>(mib);
    auto work = [&] {
        Solver solver(table, false, 1);
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= todo.size()) return;
            const Position& p = todo[i];
            const std::uint64_t key = Book::canonicalKey(p);
            if (done.count(key)) continue;
            const auto s0 = std::chrono::steady_clock::now();
            const SolveResult r = solver.solve(p);
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - s0).count();
            std::lock_guard lock(m);
            worst = std::max(worst, secs);
            nodes += r.explored;
            words.push_back(Book::word(p, r.score));
            if (log.is_open()) log << key << ' ' << r.score << std::endl; // kept if the run is stopped
            const std::size_t f = ++finished;
            if (f % 1000 == 0) {
                log.flush();
                const double el =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                std::cerr << f << " solved in " << el << " s\n";
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (auto& t : pool)
        t.join();
    const double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cerr << finished.load() << " solved in " << el << " s on " << threads << " threads; mean "
              << (finished ? el * threads / static_cast<double>(finished.load()) : 0) << " s, worst " << worst
              << " s, mean positions explored "
              << (finished ? static_cast<double>(nodes) / static_cast<double>(finished.load()) : 0) << "\n";
    if (sample > 0) return 0;
    if (!Book::save(out, words, maxMoves)) {
        std::cerr << "cannot write " << out << "\n";
        return 1;
    }
    std::cerr << words.size() << " entries written to " << out << "\n";
    return 0;
}

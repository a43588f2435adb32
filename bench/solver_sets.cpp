// Solves every position of one test set (lines "<moves> <score>") and prints one row of figures:
// positions solved exactly, mean positions explored, mean time, positions explored per second, and
// the mean processor time of the process (all its threads): on a machine busier than its cores, a
// search waits for a processor, which the wall time counts and the processor time does not.
// Each position starts from an empty table, so that the counts do not depend on the order.
//   bench_solver_sets FILE [--threads N] [--table-mio N] [--book] [--limit N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "solver/solver.h"

using namespace aligno::solver;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: bench_solver_sets FILE [--threads N] [--table-mio N] [--book] [--limit N]\n";
        return 2;
    }
    int threads = 1, limit = -1;
    std::size_t mib = 64;
    bool book = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--threads" && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (a == "--table-mio" && i + 1 < argc)
            mib = static_cast<std::size_t>(std::atol(argv[++i]));
        else if (a == "--limit" && i + 1 < argc)
            limit = std::atoi(argv[++i]);
        else if (a == "--book")
            book = true;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    Solver solver(mib, book, threads);
    std::string line;
    int total = 0, exact = 0;
    double seconds = 0, cpuSeconds = 0, nodes = 0;
    const auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    // Reading the processor clock is a system call, microseconds on a virtual machine: as much as a
    // small search. Its own cost, measured here, is taken off each position's processor time.
    double clockCost = 0;
    {
        constexpr int kReads = 2000;
        const double first = cpuNow();
        for (int i = 0; i < kReads; ++i)
            cpuNow();
        clockCost = (cpuNow() - first) / (kReads + 1);
    }
    while (std::getline(in, line) && (limit < 0 || total < limit)) {
        const auto blank = line.find(' ');
        if (blank == std::string::npos) continue;
        const auto p = Position::fromMoves(line.substr(0, blank));
        if (!p) continue;
        const int expected = std::atoi(line.c_str() + blank + 1);
        solver.reset();
        const double c0 = cpuNow();
        const auto t0 = std::chrono::steady_clock::now();
        const SolveResult r = solver.solve(*p);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpuSeconds += std::max(0.0, cpuNow() - c0 - clockCost);
        nodes += static_cast<double>(r.explored);
        ++total;
        if (r.score == expected)
            ++exact;
        else
            std::cerr << "wrong: " << line << " got " << r.score << "\n";
    }
    if (total == 0) return 1;
    std::printf("%d/%d %.1f %.2f %.2f %.2f\n", exact, total, nodes / total, seconds / total * 1e6,
                seconds > 0 ? nodes / seconds / 1e6 : 0.0, cpuSeconds / total * 1e6);
    return exact == total ? 0 : 1;
}

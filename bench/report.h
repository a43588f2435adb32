#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace aligno::bench {

// One clock for every process of a run: on Linux the steady clock is CLOCK_MONOTONIC, so a time
// taken in the launcher and one taken in the program it launched can be subtracted.
inline std::int64_t monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Processor time of every thread of this process, user and system.
inline std::int64_t processCpuNs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto us = [](const timeval& t) { return std::int64_t{t.tv_sec} * 1'000'000 + t.tv_usec; };
    return (us(usage.ru_utime) + us(usage.ru_stime)) * 1000;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

// A line of the table bench/run prints: the figure, its value, and what it is meant to stay under.
inline void row(const std::string& figure, const std::string& value, const std::string& target = {}) {
    if (target.empty())
        std::printf("  %-42s %s\n", figure.c_str(), value.c_str());
    else
        std::printf("  %-42s %-34s %s\n", figure.c_str(), value.c_str(), target.c_str());
    std::fflush(stdout);
}

} // namespace aligno::bench

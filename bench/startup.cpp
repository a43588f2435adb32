// Launches the aligno start-up program and the bare window in turn, after one warm-up run of each,
// and prints the time from launch to first paint and the peak resident memory of both.
// Usage: bench_startup RUNS ALIGNO_START BARE_WINDOW
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "report.h"

// POSIX leaves this declaration to the program; launch passes it on so that the child gets the
// launcher's environment.
extern char** environ;

namespace {

using namespace aligno::bench;

constexpr int launchTimeoutMs = 60'000;

struct Launch {
    std::string error; // empty when the run gave its figures
    double startMs = 0;
    double maxRssKiB = 0;
    std::string size;
    bool exposed = false;
};

Launch failed(std::string why) {
    Launch l;
    l.error = std::move(why);
    return l;
}

std::string readAll(int fd, pid_t pid, std::int64_t deadline, std::string& error) {
    std::string out;
    for (;;) {
        const auto left = (deadline - monotonicNs()) / 1'000'000;
        if (left <= 0) {
            kill(pid, SIGKILL);
            error = "no first paint within 60 s";
            return out;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // Zero bytes means that every write end is closed, normally because the child has exited:
        // the output is complete, not merely late.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        // A read may stop in the middle of a line, so the text is gathered whole and searched only
        // after the child has ended.
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Runs one program with its standard output on a pipe, reaps it, and turns its "painted" line into
// figures. When error is not empty, the figures are not to be used.
Launch launch(const char* program) {
    Launch result;
    int fds[2];
    // Close-on-exec keeps both descriptors out of the launched program; the copy made on its
    // standard output stays open, as dup2 does not carry the flag over.
    if (pipe2(fds, O_CLOEXEC) != 0) return failed(std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    // Taken before the spawn, so that creating the process and loading the program count as
    // start-up time.
    const std::int64_t launched = monotonicNs();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or the pipe would never reach end of file after
    // the child's exit.
    close(fds[1]);
    // posix_spawn returns its error number, so errno is not consulted here.
    if (spawned != 0) {
        close(fds[0]);
        return failed(std::string(program) + ": " + std::strerror(spawned));
    }
    const std::string out =
        readAll(fds[0], pid, launched + std::int64_t{launchTimeoutMs} * 1'000'000, result.error);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // Reaps the child even after an error in reading, and gives the usage of this child alone. A
    // signal can interrupt the wait, hence the loop.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.maxRssKiB = static_cast<double>(usage.ru_maxrss);
    const std::size_t at = out.find("painted ");
    long long paintedNs = 0;
    int width = 0;
    int height = 0;
    int exposed = 0;
    // All four fields are required: "painted 123 800x600" converts only three and counts as no
    // report. An error set earlier keeps its own message.
    if (result.error.empty() &&
        (at == std::string::npos ||
         std::sscanf(out.c_str() + at, "painted %lld %dx%d %d", &paintedNs, &width, &height, &exposed) != 4))
        result.error = std::string(program) + " ended without reporting a first paint";
    if (!result.error.empty()) return result;
    // Both times are nanoseconds of one clock: 5,120,000,000 less 5,000,000,000 gives 120 ms.
    result.startMs = static_cast<double>(paintedNs - launched) / 1e6;
    result.size = std::to_string(width) + "x" + std::to_string(height);
    result.exposed = exposed != 0;
    return result;
}

// The counted runs of one program. The size is that of the last run, while a single unexposed run
// makes allExposed false for good.
struct Series {
    std::vector<double> startMs;
    std::vector<double> rssKiB;
    std::string size;
    bool allExposed = true;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS ALIGNO_START BARE_WINDOW\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is not a number. At least one counted run is needed, since
    // minimum dereferences the result of min_element and an empty series has none.
    const int runs = std::max(1, std::atoi(argv[1]));
    const char* programs[2] = {argv[2], argv[3]};
    Series series[2];
    // Run 0 warms the file and font caches and is not counted; the order alternates so that
    // neither program always follows the other.
    for (int run = 0; run <= runs; ++run) {
        for (int k = 0; k < 2; ++k) {
            // Run 1 launches the bare window first, run 2 the aligno program first.
            const int which = (run % 2 == 0) ? k : 1 - k;
            const Launch l = launch(programs[which]);
            if (!l.error.empty()) {
                row("Start-up and peak memory", "not measured: " + l.error);
                return 1;
            }
            if (run == 0) continue;
            Series& s = series[which];
            s.startMs.push_back(l.startMs);
            s.rssKiB.push_back(l.maxRssKiB);
            s.size = l.size;
            s.allExposed = s.allExposed && l.exposed;
        }
    }
    const auto minimum = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const double startMedian[2] = {median(series[0].startMs), median(series[1].startMs)};
    const double startMin[2] = {minimum(series[0].startMs), minimum(series[1].startMs)};
    // ru_maxrss is in KiB on Linux, so 51200 becomes 50 MiB.
    const double rssMedian[2] = {median(series[0].rssKiB) / 1024, median(series[1].rssKiB) / 1024};

    row("Start-up to first paint, aligno",
        format("median %.1f ms, min %.1f ms", startMedian[0], startMin[0]));
    row("Start-up to first paint, bare Qt window",
        format("median %.1f ms, min %.1f ms", startMedian[1], startMin[1]));
    // This divides one median by the other: 130 ms against 100 ms prints 1.30x. The target is only
    // printed; missing it does not change the exit status.
    row("Start-up ratio aligno / bare",
        format("median %.2fx, min %.2fx", startMedian[0] / startMedian[1], startMin[0] / startMin[1]),
        "within 1.3x");
    row("Peak memory (max RSS), aligno", format("median %.1f MiB", rssMedian[0]));
    row("Peak memory (max RSS), bare Qt window", format("median %.1f MiB", rssMedian[1]));
    row("Peak memory ratio aligno / bare", format("%.2fx", rssMedian[0] / rssMedian[1]), "within 1.3x");
    row("Windows painted (width x height)", "aligno " + series[0].size + ", bare " + series[1].size);
    if (!series[0].allExposed || !series[1].allExposed)
        row("Note", "a first paint came before the window was exposed");
    return 0;
}

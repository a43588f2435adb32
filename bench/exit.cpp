// Launches the aligno end-of-run program again and again, each time with a settings folder of its
// own, and prints how long the process lives after its window goes: after QUITTER with no game,
// and after QUITTER right at the end of a won game, while its sound plays. Also says whether the
// settings (the window's size) were saved each time.
// Usage: bench_exit RUNS ALIGNO_EXIT
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "report.h"

extern char** environ;

namespace {

using namespace aligno::bench;

constexpr int runTimeoutMs = 30'000;

struct Run {
    std::string error;
    double afterWindowMs = 0; // from the window gone to the process's end
    double loopMs = 0;        // from the window gone to the end of the event loop
    bool saved = false;
};

long long valueAfter(const std::string& out, const char* key) {
    const std::size_t at = out.find(key);
    return at == std::string::npos ? -1 : std::atoll(out.c_str() + at + std::strlen(key));
}

Run once(const char* program, const char* moves) {
    Run r;
    char folder[] = "/tmp/bench-exit-XXXXXX";
    if (!mkdtemp(folder)) return {std::strerror(errno)};
    setenv("XDG_CONFIG_HOME", folder, 1);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {std::strerror(errno)};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(moves), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return {std::strerror(spawned)};
    }
    std::string out;
    const std::int64_t deadline = monotonicNs() + std::int64_t{runTimeoutMs} * 1'000'000;
    for (;;) {
        const auto left = (deadline - monotonicNs()) / 1'000'000;
        if (left <= 0) {
            kill(pid, SIGKILL);
            r.error = "did not end within 30 s";
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
        char buffer[256];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n == 0) break;
        if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::int64_t ended = monotonicNs();
    const long long closed = valueAfter(out, "closed ");
    const long long loop = valueAfter(out, "loop ");
    if (r.error.empty() && (closed < 0 || loop < 0)) r.error = "the window never closed";
    // A game played to its end, or none at all: QUITTER asks nothing.
    if (r.error.empty() && valueAfter(out, "phase ") != (*moves ? 2 : 0))
        r.error = "the game did not end as played";
    if (!r.error.empty()) return r;
    r.afterWindowMs = static_cast<double>(ended - closed) / 1e6;
    r.loopMs = static_cast<double>(loop - closed) / 1e6;
    std::ifstream ini(std::string(folder) + "/aligno/aligno.ini");
    const std::string settings((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    r.saved = settings.find("taille") != std::string::npos;
    std::system((std::string("rm -rf ") + folder).c_str());
    return r;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RUNS ALIGNO_EXIT\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    struct Scenario {
        const char* name;
        const char* moves;
    };
    const Scenario scenarios[] = {{"QUITTER with no game", ""}, {"QUITTER during the win sound", "1212121"}};
    for (const Scenario& s : scenarios) {
        std::vector<double> after, loop;
        int saved = 0, slow = 0;
        for (int i = 0; i < runs; ++i) {
            const Run r = once(argv[2], s.moves);
            if (!r.error.empty()) {
                row(std::string("Exit, ") + s.name, "not measured: " + r.error);
                return 1;
            }
            after.push_back(r.afterWindowMs);
            loop.push_back(r.loopMs);
            saved += r.saved;
            slow += r.afterWindowMs > 300;
        }
        row(std::string("Exit, ") + s.name,
            format("median %.0f ms, max %.0f ms", median(after),
                   *std::max_element(after.begin(), after.end())),
            "within 300 ms");
        row("  of which the event loop's end", format("median %.0f ms", median(loop)));
        row("  runs over 300 ms; settings saved", format("%.0f of %.0f; %.0f", slow, runs, saved));
    }
    return 0;
}

#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace aligno {

namespace solver {
class Solver;
}

// The threads a worker's solver searches with on a machine of `cores` processors: all but one,
// which is left to the interface and the rest of the desktop, and at least one.
int workerThreads(int cores);
// The processors this process may run on (its affinity mask), or the machine's count.
int availableCores();

// One worker thread with its own solver, started on the first job; the solver, its table and its
// pool of threads last as long as the worker, so that a search finds what earlier ones learnt. It
// runs at most one job of each kind at a time: a new job replaces the waiting one of its kind and
// stops the running one. A job hands its result back to the interface thread itself; once
// stopped it must hand back nothing.
class SolverWorker {
  public:
    enum class Kind { analysis, move };
    using Job = std::function<void(solver::Solver&, std::stop_token)>;

    SolverWorker(std::size_t tableMiB, int threads);
    // Stops the running job and waits for the thread.
    ~SolverWorker();
    SolverWorker(const SolverWorker&) = delete;
    SolverWorker& operator=(const SolverWorker&) = delete;

    void post(Kind kind, Job job);
    void cancel(Kind kind);

    int threads() const { return threads_; }
    // Jobs of that kind the thread has begun (a job replaced while it waited never begins).
    std::uint64_t started(Kind kind) const;

  private:
    static constexpr int kKinds = 2;
    void run(std::stop_token threadStop);

    std::size_t tableMiB_;
    int threads_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<Job> waiting_[kKinds];
    std::uint64_t started_[kKinds] = {};
    std::optional<Kind> running_;
    std::stop_source runningStop_;
    // Last, so that it is joined before the rest goes.
    std::jthread thread_;
};

} // namespace aligno

#pragma once

#include <condition_variable>
#include <cstddef>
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

// One worker thread with its own solver, started on the first job. It runs at most one job of
// each kind at a time: a new job replaces the waiting one of its kind and stops the running one.
// A job hands its result back to the interface thread itself; once stopped it must hand back
// nothing.
class SolverWorker {
  public:
    enum class Kind { analysis, move };
    using Job = std::function<void(solver::Solver&, std::stop_token)>;

    explicit SolverWorker(std::size_t tableMiB);
    // Stops the running job and waits for the thread.
    ~SolverWorker();
    SolverWorker(const SolverWorker&) = delete;
    SolverWorker& operator=(const SolverWorker&) = delete;

    void post(Kind kind, Job job);
    void cancel(Kind kind);

  private:
    static constexpr int kKinds = 2;
    void run(std::stop_token threadStop);

    std::size_t tableMiB_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<Job> waiting_[kKinds];
    std::optional<Kind> running_;
    std::stop_source runningStop_;
    // Last, so that it is joined before the rest goes.
    std::jthread thread_;
};

} // namespace aligno

/*
 * Runs solver jobs one after another on a single thread. Callers fill one waiting slot per kind
 * under mutex_ and wake the loop in run, which takes a job out, publishes its kind and stop
 * source, then works with the lock released so that post and cancel need not wait for it. A job is
 * stopped only by its own kind or by the destructor; the other kind waits its turn.
 */
#include "opponent/solver_worker.h"

#include <algorithm>
#include <sched.h>

#include "solver/solver.h"

namespace aligno {

namespace {
std::size_t slot(SolverWorker::Kind kind) {
    return static_cast<std::size_t>(kind);
}
} // namespace

int workerThreads(int cores) {
    return std::max(1, cores - 1);
}

int availableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

SolverWorker::SolverWorker(std::size_t tableMiB, int threads)
    : tableMiB_(tableMiB), threads_(std::max(1, threads)) {}

std::uint64_t SolverWorker::started(Kind kind) const {
    std::lock_guard lock(mutex_);
    return started_[slot(kind)];
}

SolverWorker::~SolverWorker() {
    {
        std::lock_guard lock(mutex_);
        // Emptied under the same lock as the stop; otherwise the loop could take up another job,
        // with a fresh stop source, and the join would wait for it.
        for (auto& job : waiting_)
            job.reset();
        runningStop_.request_stop();
    }
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void SolverWorker::post(Kind kind, Job job) {
    {
        std::lock_guard lock(mutex_);
        waiting_[slot(kind)] = std::move(job);
        if (running_ == kind) runningStop_.request_stop();
        // The table is only paid for once someone asks for a search.
        if (!thread_.joinable()) thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }
    wake_.notify_one();
}

void SolverWorker::cancel(Kind kind) {
    std::lock_guard lock(mutex_);
    waiting_[slot(kind)].reset();
    if (running_ == kind) runningStop_.request_stop();
}

void SolverWorker::run(std::stop_token threadStop) {
    std::unique_ptr<solver::Solver> solver;
    for (;;) {
        Job job;
        std::stop_token jobStop;
        {
            std::unique_lock lock(mutex_);
            running_.reset();
            const auto ready = [&] { return waiting_[0] || waiting_[1]; };
            // False only when the thread is asked to stop and both slots are empty.
            if (!wake_.wait(lock, threadStop, ready)) return;
            // The analysis first: it is what the person looks at while the computer thinks.
            const Kind kind = waiting_[slot(Kind::analysis)] ? Kind::analysis : Kind::move;
            job = std::move(*waiting_[slot(kind)]);
            waiting_[slot(kind)].reset();
            running_ = kind;
            ++started_[slot(kind)];
            // A stop source stays triggered once used, so each job needs a new one.
            runningStop_ = std::stop_source();
            jobStop = runningStop_.get_token();
        }
        if (!solver) solver = std::make_unique<solver::Solver>(tableMiB_, true, threads_);
        job(*solver, jobStop);
    }
}

} // namespace aligno

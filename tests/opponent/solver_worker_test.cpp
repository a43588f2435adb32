/*
 * Checks a solver worker from outside: how many threads it gets, that successive jobs find the
 * same solver with its table still filled, and that a newly posted job displaces the earlier one
 * of its kind. Jobs run on another thread and write to the test's locals by reference, so the
 * tests wait on a promise or a latch before reading the results.
 */
#include <gtest/gtest.h>

#include <future>
#include <latch>

#include "opponent/solver_worker.h"
#include "solver/position.h"
#include "solver/solver.h"

using namespace aligno;

namespace {

using Kind = SolverWorker::Kind;

// A middle position that takes tens of thousands of positions to solve from an empty table.
constexpr const char* kMiddle = "5455174361263362";

} // namespace

TEST(WorkerThreads, AllProcessorsButOneAndNeverNone) {
    // One processor is left free, but the count never falls below one: 8 gives 7, while 1, 0 and
    // -1 all give 1.
    const std::pair<int, int> cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 2}, {8, 7}, {15, 14}, {64, 63}};
    for (const auto& [cores, threads] : cases)
        EXPECT_EQ(workerThreads(cores), threads) << cores << " processors";
    EXPECT_GE(availableCores(), 1);
}

TEST(SolverWorker, KeepsItsSolverAndWhatItLearntFromJobToJob) {
    SolverWorker worker(4, 1);
    EXPECT_EQ(worker.threads(), 1);
    const auto p = solver::Position::fromMoves(kMiddle);
    ASSERT_TRUE(p);
    std::uint64_t explored[2] = {};
    const solver::Solver* used[2] = {};
    for (int i = 0; i < 2; ++i) {
        std::promise<void> done;
        worker.post(Kind::move, [&, i](solver::Solver& s, std::stop_token) {
            used[i] = &s;
            explored[i] = s.solve(*p).explored;
            done.set_value();
        });
        // Without this wait the second post could replace the first job before it began.
        done.get_future().wait();
    }
    EXPECT_EQ(used[0], used[1]);
    EXPECT_GT(explored[0], 1000u);
    // The second search finds the score in the table the first one filled.
    EXPECT_LT(explored[1] * 100, explored[0]);
    EXPECT_EQ(worker.started(Kind::move), 2u);
    EXPECT_EQ(worker.started(Kind::analysis), 0u);
}

TEST(SolverWorker, AJobReplacedWhileItWaitsNeverBeginsAndARunningOneIsStopped) {
    SolverWorker worker(4, 1);
    std::latch running(1), release(1);
    std::promise<bool> firstStopped;
    worker.post(Kind::move, [&](solver::Solver&, std::stop_token stop) {
        running.count_down();
        release.wait();
        firstStopped.set_value(stop.stop_requested());
    });
    // The first job must have begun before the next post, or it would be replaced in the queue and
    // firstStopped never set.
    running.wait();
    bool replacedRan = false;
    std::promise<void> lastRan;
    worker.post(Kind::move, [&](solver::Solver&, std::stop_token) { replacedRan = true; });
    worker.post(Kind::move, [&](solver::Solver&, std::stop_token) { lastRan.set_value(); });
    release.count_down();
    lastRan.get_future().wait();
    EXPECT_TRUE(firstStopped.get_future().get());
    EXPECT_FALSE(replacedRan);
    // Only jobs that began are counted: the first and the third.
    EXPECT_EQ(worker.started(Kind::move), 2u);
}

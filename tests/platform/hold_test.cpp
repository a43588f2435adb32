/*
 * Checks when Hold runs a submitted command: at once while no scope is alive, otherwise from a
 * queue. The end of the last scope does not run the queue itself, so each test that queues
 * commands calls settle() to process events before it expects their effect. Commands append a
 * character to ran, which therefore shows both whether they ran and in what order.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <string>
#include <vector>

#include "platform/hold.h"

using namespace aligno;

namespace {

struct HoldTest : ::testing::Test {
    QObject context;
    Hold hold{&context};
    std::string ran;
    // Lets the queued run of the held commands happen.
    static void settle() { QCoreApplication::processEvents(); }
};

} // namespace

TEST_F(HoldTest, ACommandRunsAtOnceWhenNothingHolds) {
    hold.submit(&ran, [this] { ran += "a"; });
    EXPECT_EQ(ran, "a");
    EXPECT_FALSE(hold.busy());
}

TEST_F(HoldTest, HeldCommandsRunInOrderOnceTheLastScopeEndsAndNeverFromInsideIt) {
    // Only the addresses matter: each one identifies an item, so the two must be distinct objects.
    const int first = 0, second = 0;
    {
        const Hold::Scope fall(hold, Hold::Wait::fall);
        {
            const Hold::Scope share(hold, Hold::Wait::share);
            // The innermost scope is a share wait, yet the outer fall still counts.
            EXPECT_TRUE(hold.falling());
            hold.submit(&first, [this] { ran += "1"; });
        }
        EXPECT_TRUE(hold.held());
        hold.submit(&second, [this] { ran += "2"; });
        // The same item chosen twice asks once.
        hold.submit(&first, [this] { ran += "1"; });
    }
    EXPECT_FALSE(hold.held());
    EXPECT_EQ(ran, "");
    settle();
    // The second submit under first adds nothing and does not move it behind second: neither "121"
    // nor "21".
    EXPECT_EQ(ran, "12");
}

TEST_F(HoldTest, AShareWaitHoldsWithoutAFall) {
    const Hold::Scope share(hold, Hold::Wait::share);
    EXPECT_TRUE(hold.held());
    EXPECT_TRUE(hold.busy());
    EXPECT_FALSE(hold.falling());
}

TEST_F(HoldTest, AShareThatStoppedAnsweringKeepsItBusyButRunsCommands) {
    bool lingering = true;
    // The callback is asked again on each query, so changing the local flag is enough to change
    // busy().
    hold.setLingering([&] { return lingering; });
    EXPECT_TRUE(hold.busy());
    EXPECT_FALSE(hold.held());
    hold.submit(&ran, [this] { ran += "a"; });
    EXPECT_EQ(ran, "a");
    lingering = false;
    EXPECT_FALSE(hold.busy());
}

TEST_F(HoldTest, ACommandThatTakesAHoldLetsTheNextOneWaitForIt) {
    const int first = 0, second = 0;
    {
        const Hold::Scope fall(hold, Hold::Wait::fall);
        hold.submit(&first, [this] {
            ran += "1";
            // As a new game's fall does: what is queued meanwhile runs after it.
            const Hold::Scope inner(hold, Hold::Wait::fall);
            // Submitted while inner holds, and behind the command already queued under second,
            // hence "123" and not "132".
            hold.submit(&ran, [this] { ran += "3"; });
        });
        hold.submit(&second, [this] { ran += "2"; });
    }
    settle();
    settle();
    EXPECT_EQ(ran, "123");
}

TEST_F(HoldTest, WhatWaitsForTheLandingRunsAsTheLastFallEndsStillHeldBeforeTheCommands) {
    const int command = 0;
    std::vector<bool> heldWhenLanded;
    {
        const Hold::Scope fall(hold, Hold::Wait::fall);
        hold.whenLanded([&] {
            heldWhenLanded.push_back(hold.held());
            ran += "L";
            // A command chosen while it runs (a box of its own) waits as during the fall.
            hold.submit(&command, [this] { ran += "c"; });
        });
        { const Hold::Scope share(hold, Hold::Wait::share); }
        EXPECT_EQ(ran, "") << "a share wait ending is no landing";
    }
    // No settle() yet: the callback ran from the end of the scope itself, while the command it
    // submitted still waits for events.
    EXPECT_EQ(ran, "L");
    EXPECT_EQ(heldWhenLanded, std::vector<bool>{true});
    settle();
    EXPECT_EQ(ran, "Lc");
}

TEST_F(HoldTest, WhatWaitsForTheLandingRunsAtOnceWithoutAFall) {
    const Hold::Scope share(hold, Hold::Wait::share);
    hold.whenLanded([this] { ran += "L"; });
    EXPECT_EQ(ran, "L");
}

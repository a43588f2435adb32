/*
 * Checks that pause holds its caller for longer than the milliseconds given while timers keep
 * firing, and that a pause of zero still handles events already due.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "platform/pause.h"

using aligno::pause;

TEST(Pause, WaitsMoreThanTheGivenTimeAndHandlesEventsMeanwhile) {
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    QElapsedTimer t;
    t.start();
    pause(30);
    EXPECT_GT(t.elapsed(), 30);
    EXPECT_TRUE(fired);
}

TEST(Pause, ZeroStillHandlesPendingEventsOnce) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    pause(0);
    EXPECT_TRUE(fired);
}

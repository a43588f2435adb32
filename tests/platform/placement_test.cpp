/*
 * Checks placeInside and placeBeside, which choose where a window goes, against tables of cases in
 * desktop coordinates. Each row pairs a screen's free area with the top left corner expected
 * there. A default QRect, which is invalid, stands for an unknown screen, where the preferred
 * position is kept as it is.
 */
#include <gtest/gtest.h>

#include "platform/placement.h"

using namespace aligno;

TEST(Placement, AWindowIsMovedTheLeastThatKeepsItInsideTheFreeArea) {
    struct Case {
        const char* screen;
        QRect available;
        QSize frame;
        QPoint placed;
    };
    const QPoint wanted(222, 121);
    const QSize window(369, 541);
    // A window that reaches too low is raised just enough: 121 + 541 = 662 passes 600, so y
    // becomes 600 - 541 = 59. Where the area is smaller than the window, the area's top left
    // corner wins.
    const Case cases[] = {
        {"room enough", {0, 0, 1920, 1080}, window, wanted},
        {"1024 x 600", {0, 0, 1024, 600}, window, {222, 59}},
        {"1024 x 600 with a top panel", {0, 27, 1024, 573}, window, {222, 59}},
        {"1024 x 600 with a bottom panel", {0, 0, 1024, 560}, window, {222, 19}},
        {"narrow", {0, 0, 480, 800}, window, {111, 121}},
        {"second screen on the right", {1920, 0, 1024, 600}, window, {1920, 59}},
        {"smaller than the window", {0, 24, 320, 480}, window, {0, 24}},
        {"exactly the window", {0, 0, 369, 541}, window, {0, 0}},
        {"unknown", {}, window, wanted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placeInside(c.available, c.frame, wanted), c.placed) << c.screen;
}

TEST(Placement, BesideTheWindowWhereTheScreenHasRoomElseOverItAndAlwaysInside) {
    struct Case {
        const char* where;
        QRect available;
        QRect window;
        QPoint placed;
    };
    const QSize help(528, 644);
    const QRect fullHd(0, 0, 1920, 1080);
    const QRect halfHd(0, 0, 960, 540);
    // The gap is 8 pixels: 222 + 373 + 8 = 603 on the right, 1500 - 8 - 528 = 964 on the left.
    const Case cases[] = {
        {"room on the right", fullHd, {222, 121, 373, 557}, {603, 121}},
        {"room on the left only", fullHd, {1500, 100, 373, 557}, {964, 100}},
        {"just room on the right", fullHd, {1011, 0, 373, 557}, {1392, 0}},
        {"bottom of the screen: raised to fit", fullHd, {100, 900, 373, 150}, {481, 436}},
        {"no room either side: over it, inside", halfHd, {222, 0, 373, 500}, {144, 0}},
        {"a small screen, room on the right", halfHd, {0, 10, 373, 500}, {381, 0}},
        {"second screen on the left", {-1920, 0, 1920, 1080}, {-600, 0, 373, 557}, {-1136, 0}},
        {"unknown screen: on the right", {}, {222, 121, 373, 557}, {603, 121}},
    };
    for (const Case& c : cases) {
        const QPoint placed = placeBeside(c.available, help, c.window);
        EXPECT_EQ(placed, c.placed) << c.where;
        if (c.available.isValid()) {
            const QRect at(placed, help);
            // The help is 644 high and halfHd only 540, so containment is asked only where it is
            // possible.
            if (at.width() <= c.available.width() && at.height() <= c.available.height()) {
                EXPECT_TRUE(c.available.contains(at)) << c.where;
            }
        }
    }
}

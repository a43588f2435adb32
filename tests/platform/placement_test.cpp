/*
 * Checks placeInside against a table of free areas, with one wanted corner throughout.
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
    // At 1024 x 600 the bottom would be 121 + 541 = 662, so the window rises by 62 to 59, while x
    // stays at 222. An area smaller than the window gives its own top left corner, and an empty
    // one leaves the wanted corner alone.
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

// A screen of 1920 x 1080 at a scale of 2, whose desktop is 960 x 540: the window at its laid-out
// size is taller than that with its title bar, so it opens smaller and whole, and it can be made
// smaller still under a desktop bar.
#include <gtest/gtest.h>

#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "support/scripted_dialogs.h"
#include "support/window.h"
#include "window/board_view.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Set before main creates the application: a screen of 1920 x 1080 device pixels, at 200 %.
const bool fullHd = qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ALIGNO_FULL_HD_AT_200) &&
                    qputenv("QT_SCALE_FACTOR", "2");

} // namespace

TEST(FullHdAt200, TheWindowOpensWhollyOnTheScreenWithRoomForATitleBar) {
    ASSERT_TRUE(fullHd);
    QTemporaryDir dir;
    Tpal pal(testOptions(dir.path()), std::make_unique<ScriptedDialogs>());
    pal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pal));
    const QRect available = pal.screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(960, 540));
    ASSERT_DOUBLE_EQ(pal.devicePixelRatioF(), 2.0);
    // The program leaves 44 pixels for a window manager's frame, title bar included.
    EXPECT_LE(pal.height() + 44, 540);
    EXPECT_TRUE(available.contains(pal.frameGeometry()));
    const Ui ui(pal);
    const QRect status(ui.StatusBar->mapToGlobal(QPoint(0, 0)), ui.StatusBar->size());
    EXPECT_TRUE(available.contains(status));
    // Smaller, in its proportions.
    EXPECT_LT(ui.grilleVue->width(), 329);
    EXPECT_NEAR(double(ui.grilleVue->width()) / ui.grilleVue->height(), 329.0 / 282, 0.01);
}

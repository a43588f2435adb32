#include <gtest/gtest.h>

#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "support/scripted_dialogs.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Set before main creates the application: the only screen is 1024 x 600, as on a small laptop.
const bool smallScreen = qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ALIGNO_SMALL_SCREEN);

} // namespace

// The window is placed where the program puts it, not where the test kit would move it.
TEST(SmallScreen, WindowOpensWhollyInsideTheScreenWithItsStatusBar) {
    ASSERT_TRUE(smallScreen);
    QTemporaryDir dir;
    Tpal pal(testOptions(dir.path()), std::make_unique<ScriptedDialogs>());
    pal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pal));
    const QRect available = pal.screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1024, 600));
    EXPECT_TRUE(available.contains(pal.frameGeometry())) << pal.frameGeometry().y();
    const Ui ui(pal);
    const QRect status(ui.StatusBar->mapToGlobal(QPoint(0, 0)), ui.StatusBar->size());
    EXPECT_TRUE(available.contains(status));
    // Across, there is room for the laid-out place.
    EXPECT_EQ(pal.frameGeometry().x(), 222);
}

// The help beside the game on a screen of 1920 x 1080, at the scale this program is built for
// (ALIGNO_HELP_SCALE): on the side where the screen has room, else over the game, always whole on
// the screen, and where it was left when it is opened again.
#include <gtest/gtest.h>

#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "support/scripted_dialogs.h"
#include "support/window.h"
#include "window/help_window.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Set before main creates the application.
const bool fullHd = qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ALIGNO_FULL_HD) &&
                    qputenv("QT_SCALE_FACTOR", ALIGNO_HELP_SCALE);

// Where the game stands, as a share of the free room left of it.
struct Where {
    const char* name;
    double left;
};

struct HelpPlace : ::testing::TestWithParam<Where> {};

} // namespace

TEST_P(HelpPlace, BesideTheGameWhereThereIsRoomElseOverItAlwaysWholeOnTheScreen) {
    ASSERT_TRUE(fullHd);
    QTemporaryDir dir;
    Tpal pal(testOptions(dir.path()), std::make_unique<ScriptedDialogs>());
    pal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pal));
    const QRect available = pal.screen()->availableGeometry();
    const double scale = QString::fromLatin1(ALIGNO_HELP_SCALE).toDouble();
    ASSERT_EQ(available.size(), QSize(qRound(1920 / scale), qRound(1080 / scale)));
    const int room = available.width() - pal.frameGeometry().width();
    if (GetParam().left >= 0) pal.move(available.x() + qRound(room * GetParam().left), available.y() + 20);
    QTest::qWait(10);
    QTest::keyClick(&pal, Qt::Key_F1);
    auto* help = pal.findChild<HelpWindow*>();
    ASSERT_TRUE(help && help->isVisible());
    const QRect game = pal.frameGeometry();
    const QRect shown = help->frameGeometry();
    // Whole on the screen, with room left for a window manager's frame.
    EXPECT_TRUE(available.contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_LE(help->height() + 44, available.height());
    EXPECT_LE(help->width() + 8, available.width());
    const int wide = shown.width() + 8 + 8; // its frame and the gap, by the estimate the program makes
    const bool besideRight = game.right() + 1 + wide <= available.right() + 1;
    const bool besideLeft = game.left() - wide >= available.left();
    if (besideRight || besideLeft) {
        EXPECT_FALSE(shown.intersects(game)) << GetParam().name;
    }
    if (besideRight) {
        EXPECT_GT(shown.left(), game.right());
    }
    // Moved, closed and opened again, it is where it was left.
    const QPoint moved = available.topLeft() + QPoint(5, 5);
    help->move(moved);
    help->close();
    QTest::keyClick(&pal, Qt::Key_F1);
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->pos(), moved);
    help->close();
}

INSTANTIATE_TEST_SUITE_P(Screen, HelpPlace,
                         ::testing::Values(Where{"AtTheLeft", 0.0}, Where{"LaidOut", -1.0},
                                           Where{"InTheMiddle", 0.5}, Where{"AtTheRight", 1.0}),
                         [](const ::testing::TestParamInfo<Where>& w) { return std::string(w.param.name); });

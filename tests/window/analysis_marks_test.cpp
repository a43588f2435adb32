// The analysis marks stay clear of the offered token's arrow, and their sentence leaves with them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "support/window.h"
#include "window/analysis_view.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// At the laid-out size and at a scale that is no simple fraction of it.
struct Marks : ::testing::TestWithParam<double> {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;
    void SetUp() override {
        if (GetParam() != 1) w.resizeTo(w.sizeAt(GetParam()));
        w.clickMenu(p.menanalyse);
        w.clickMenu(p.mengo);
        play(w, "4");
        ASSERT_TRUE(waitUntil([&] { return !p.analyse->empty() && !p.analyse->computing(); }, 30'000));
    }
    void TearDown() override { QToolTip::hideText(); }
    // The lowest row of the offered token, in the panel, that holds the arrow's blue.
    int arrowBottom() const {
        const QImage shot = p.Imrouge->grab().toImage();
        int bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 180 && c.red() < 60 && c.green() < 90) bottom = y;
            }
        return p.Imrouge->y() + qFloor(bottom / shot.devicePixelRatio());
    }
};

} // namespace

TEST_P(Marks, TheArrowOfTheOfferedTokenEndsAboveTheMarks) {
    ASSERT_TRUE(p.Imrouge->isVisible());
    const int top = qFloor(p.analyse->markRect(w.column() - 1).top());
    EXPECT_LT(arrowBottom(), top);
    EXPECT_GT(arrowBottom(), top - 12 * GetParam()) << "the arrow is still there";
    QTest::keyClick(&p.window, Qt::Key_A);
    ASSERT_TRUE(p.analyse->empty());
    EXPECT_GT(arrowBottom(), top) << "without marks, the arrow is whole";
}

TEST_P(Marks, HidingTheAnalysisTakesTheMarksSentenceOffTheScreen) {
    const QPoint at = p.analyse->markRect(0).center().toPoint();
    QWidget* under = p.Paneljeton->childAt(at);
    if (!under) under = p.Paneljeton;
    const QPoint local = under->mapFrom(p.Paneljeton, at);
    QHelpEvent rest(QEvent::ToolTip, local, under->mapToGlobal(local));
    QApplication::sendEvent(under, &rest);
    ASSERT_TRUE(waitUntil([] { return QToolTip::isVisible(); }));
    QTest::keyClick(&p.window, Qt::Key_A);
    EXPECT_FALSE(p.game.analysisShown());
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }));
}

INSTANTIATE_TEST_SUITE_P(Scales, Marks, ::testing::Values(1.0, 1.37));

// The window at any size: every control keeps its laid-out place, size and font times one scale,
// the board is drawn anew at that scale, and the size is kept for the next run.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "support/window.h"
#include "window/board_view.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

struct Scaled : ::testing::TestWithParam<double> {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;
};

void expectNear(const QRect& actual, const QRect& expected, const char* what) {
    for (auto [a, e, side] : {std::tuple{actual.left(), expected.left(), "left"},
                              {actual.top(), expected.top(), "top"},
                              {actual.right(), expected.right(), "right"},
                              {actual.bottom(), expected.bottom(), "bottom"}})
        EXPECT_NEAR(a, e, 1) << what << ", " << side;
}

QRect times(const QRect& r, double s) {
    return QRect(QPoint(qRound(r.left() * s), qRound(r.top() * s)),
                 QPoint(qRound((r.left() + r.width()) * s) - 1, qRound((r.top() + r.height()) * s) - 1));
}

} // namespace

TEST_P(Scaled, ControlsKeepTheirLaidOutPlacesSizesAndFontsTimesTheScale) {
    const double s = GetParam();
    w.resizeTo(w.sizeAt(s));
    const struct {
        QWidget* control;
        QRect laidOut;
        const char* what;
    } controls[] = {{p.Paneljeton, {17, 9, 329, 77}, "panel"},     {p.grilleVue, {17, 91, 329, 282}, "board"},
                    {p.btncoupprec, {273, 385, 33, 33}, "<"},      {p.btncoupsuiv, {313, 385, 33, 33}, ">"},
                    {p.iminiat1, {118, 417, 17, 36}, "legend"},    {p.imjetonV, {0, 15, 47, 47}, "marker"},
                    {p.imverte, {0, 4, 47, 74}, "droppable token"}};
    // Where the laid-out client area begins: centred in the client area, which has the window's
    // proportions only nearly, the menu bar's height growing otherwise than its font.
    const QPoint origin = p.Paneljeton->pos() - QPoint(qRound(17 * s), qRound(9 * s));
    EXPECT_LE(std::abs(origin.x()) + std::abs(origin.y()), 4);
    for (const auto& c : controls)
        expectNear(
            c.control->geometry().translated(c.control->parentWidget() == p.Paneljeton ? QPoint() : -origin),
            times(c.laidOut, s), c.what);
    EXPECT_NEAR(p.Label1->y() - origin.y(), 397 * s, 1);
    EXPECT_NEAR(p.scoreR->x() - origin.x(), 221 * s, 1);
    EXPECT_NEAR(p.scoreR->height(), 14 * s, 1);
    EXPECT_EQ(p.Paneljeton->font().pixelSize(), qRound(13 * s));
    EXPECT_EQ(p.btncoupprec->font().pixelSize(), qRound(24 * s));
    EXPECT_EQ(p.Label1->font().pixelSize(), qRound(12 * s));
    EXPECT_NEAR(p.StatusBar->height(), 19 * s, 1);
    const QRect client = p.window.centralWidget()->rect();
    for (QWidget* child : p.window.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(!child->isVisible() || client.contains(child->geometry()))
            << child->objectName().toStdString();
    // Every cell shows its whole picture at the scale: the off-white hole in its middle, the board's
    // blue in its corner.
    const QImage board = p.grilleVue->grab().toImage();
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 6; ++r) {
            const QRect cell = p.grilleVue->cellRect(c, r);
            EXPECT_EQ(board.pixelColor(cell.center()), QColor("#FFFFF0")) << c << "," << r;
            EXPECT_EQ(board.pixelColor(cell.topLeft() + QPoint(1, 1)), QColor("#002AE0")) << c << "," << r;
        }
}

INSTANTIATE_TEST_SUITE_P(Scales, Scaled, ::testing::Values(1.0, 2.0, 1.37, 0.8));

TEST(ScaledWindow, AWindowOfOtherProportionsCentresTheLayoutAndKeepsItsProportions) {
    QTemporaryDir dir;
    Window w(dir.path());
    const Ui& p = w.ui;
    for (const QSize size : {QSize(1200, 700), QSize(400, 1100)}) {
        w.resizeTo(size);
        const QRect client = p.window.centralWidget()->rect();
        const QRect board = p.grilleVue->geometry();
        EXPECT_NEAR(double(board.width()) / board.height(), 329.0 / 282, 0.01) << size.width();
        const double s = board.width() / 329.0;
        EXPECT_NEAR(board.left() - 17 * s, client.width() - 365 * s - (board.left() - 17 * s), 2)
            << "centred across";
        EXPECT_NEAR(p.Paneljeton->width(), 329 * s, 1);
    }
}

TEST(ScaledWindow, ItCannotBeMadeSmallerThanWhatFitsAFullHdScreenAtTwiceTheScale) {
    QTemporaryDir dir;
    Window w(dir.path());
    w.resizeTo(QSize(100, 100));
    const QSize smallest = w.pal->size();
    EXPECT_NEAR(smallest.width(), w.sizeAt(0.8).width(), 1);
    EXPECT_NEAR(smallest.height(), w.sizeAt(0.8).height(), 1);
    // 1920 x 1080 at a scale of 2 is a desktop of 960 x 540: a title bar of 40 and a desktop bar
    // of 48 leave room for it.
    EXPECT_LE(smallest.height() + 40 + 4 + 48, 540);
    EXPECT_LE(smallest.width() + 8, 960);
    // Every command of the menu bar is still on it, none behind its arrow for more.
    QMenuBar* bar = w.ui.MainMenu1;
    for (QAction* item : bar->actions()) {
        const QRect place = bar->actionGeometry(item);
        EXPECT_TRUE(!place.isEmpty() && bar->rect().contains(place)) << item->text().toStdString();
    }
}

TEST(ScaledWindow, TheSizeIsKeptForTheNextRun) {
    QTemporaryDir dir;
    WindowOptions options = testOptions(dir.path());
    options.reglages = dir.filePath(QStringLiteral("aligno.ini"));
    QSize chosen;
    {
        Window w(options);
        EXPECT_EQ(w.pal->size(), w.sizeAt(1)) << "the first run opens at the laid-out size";
        chosen = w.sizeAt(1.37);
        w.resizeTo(chosen);
        ASSERT_TRUE(w.pal->close());
    }
    Window again(options);
    EXPECT_EQ(again.pal->size(), chosen);
    EXPECT_NEAR(again.ui.grilleVue->width(), 329 * 1.37, 1);
}

TEST_P(Scaled, TheLastMoveRingIsCentredOnItsCellAndScaledWithIt) {
    const double s = GetParam();
    w.resizeTo(w.sizeAt(s));
    BoardView& board = *p.grilleVue;
    const QImage plain = board.grab().toImage();
    board.setLastMove(QPoint(3, 4));
    const QImage marked = board.grab().toImage();
    QRect changed;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    const QRect cell = board.cellRect(3, 4);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(cell.contains(changed));
    EXPECT_LE(std::abs(changed.center().x() - cell.center().x()), 1);
    EXPECT_LE(std::abs(changed.center().y() - cell.center().y()), 1);
    EXPECT_NEAR(changed.width(), 44 * s, 3);
}

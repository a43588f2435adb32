#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "support/window.h"
#include "window/board_view.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Set before main creates the application: every window of this program is on a 200 % screen.
const bool scaled = qputenv("QT_SCALE_FACTOR", "2");

// Device pixels, along the row through a hole's centre, whose colour is neither the board's blue
// nor close to the ring and hole colours: the width of the blurred edge.
int blurredEdge(const QImage& image, int y, int from, int to) {
    int blurred = 0;
    for (int x = from; x < to; ++x) {
        const QColor c = image.pixelColor(x, y);
        const bool board = c == QColor("#002AE0");
        const bool ring = std::abs(c.red() - 0x4F) < 12 && std::abs(c.green() - 0x7B) < 12 &&
                          std::abs(c.blue() - 0xFF) < 12;
        const bool hole = c.red() > 240 && c.green() > 240;
        if (!board && !ring && !hole) ++blurred;
    }
    return blurred;
}

} // namespace

TEST(HiDpi, BoardIsDrawnWithDevicePixelsAndKeepsItsLogicalLayout) {
    QTemporaryDir dir;
    Window w(dir.path());
    ASSERT_TRUE(scaled);
    // The offscreen screen, 800 x 600 at 200 %, holds the window only at a smaller scale: the
    // laid-out size is asked for.
    w.resizeTo(w.sizeAt(1));
    ASSERT_DOUBLE_EQ(w.pal->devicePixelRatioF(), 2.0);
    EXPECT_EQ(w.ui.grilleVue->geometry(), QRect(17, 91, 329, 282));
    const QImage image = w.ui.grilleVue->grab().toImage();
    ASSERT_EQ(image.size(), QSize(658, 564));
    // From the cell's left edge to the middle of its hole, crossing the blue, the ring and the
    // hole's rim: a picture scaled up from 47 pixels smears each edge over several device pixels.
    const int y = 47;
    EXPECT_LE(blurredEdge(image, y, 0, 47), 2);
    // The scaled-up picture, for comparison.
    const QImage low = w.ui.grilleVue->grab().toImage().scaled(329, 282).scaled(
        658, 564, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_GT(blurredEdge(low, y, 0, 47), blurredEdge(image, y, 0, 47));
}

// The ring of the last move at 200 %: on its cell's device pixels, centred, drawn at full resolution.
TEST(HiDpi, LastMoveRingIsCentredOnItsCellInDevicePixels) {
    QTemporaryDir dir;
    Window w(dir.path());
    w.resizeTo(w.sizeAt(1));
    BoardView& board = *w.ui.grilleVue;
    const QImage plain = board.grab().toImage();
    board.setLastMove(QPoint(3, 4));
    const QImage marked = board.grab().toImage();
    const QRect cell(board.cellRect(3, 4).topLeft() * 2, board.cellRect(3, 4).size() * 2);
    QRect changed;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(cell.contains(changed));
    EXPECT_LE(std::abs(changed.center().x() - cell.center().x()), 1);
    EXPECT_LE(std::abs(changed.center().y() - cell.center().y()), 1);
    // About 2 x 44 device pixels across, not half or double that.
    EXPECT_NEAR(changed.width(), 88, 3);
    // Along the row through the centre the ring is its 2 x 2.5 pixels thick, and no smear.
    const int y = cell.center().y();
    int thick = 0;
    for (int x = cell.left(); x < cell.center().x(); ++x)
        if (plain.pixel(x, y) != marked.pixel(x, y)) ++thick;
    EXPECT_GE(thick, 5);
    EXPECT_LE(thick, 7);
}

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

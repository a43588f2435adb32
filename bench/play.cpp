#include "play.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "window/board_view.h"
#include "window/pal1.h"
#include "window/panel_jeton.h"
#include "window/picture_box.h"

namespace aligno::bench {

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The loop sleeps until an event comes; this tick bounds the sleep so that the deadline is seen.
    QTimer tick;
    tick.start(20);
    while (!done()) {
        if (elapsed.hasExpired(timeoutMs)) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool dropIn(Tpal& pal, int column) {
    PictureBox* token = pal.imverte->isVisible() ? pal.imverte : pal.Imrouge;
    if (!token->isVisible()) return false;
    const int left = (column - 1) * BoardView::DefaultColWidth;
    // The pointer is warped; on X its move comes back from the server a moment later.
    QTest::mouseMove(pal.Paneljeton, QPoint(left + 20, 1));
    if (!waitFor([&] { return token->x() == left; }, 5000)) return false;
    QTest::mouseClick(token, Qt::LeftButton, {}, QPoint(20, 30));
    return true;
}

} // namespace aligno::bench

#include "first_paint.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "report.h"

namespace aligno::bench {

FirstPaintProbe::FirstPaintProbe(QWidget& window) : window_(window) {
    qApp->installEventFilter(this);
}

FirstPaintProbe::~FirstPaintProbe() {
    qApp->removeEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_) {
        seen_ = true;
        // Qt paints a window only once it is exposed, and paints every widget of it in one synchronous
        // pass that ends by flushing the backing store to the screen. A queued call runs when that pass
        // has returned to the event loop: the clock then stops after the whole window is on screen.
        QMetaObject::invokeMethod(
            this, [this] { report(); }, Qt::QueuedConnection);
    }
    return false;
}

void FirstPaintProbe::report() {
    const std::int64_t now = monotonicNs();
    const QWindow* handle = window_.windowHandle();
    std::printf("painted %lld %dx%d %d\n", static_cast<long long>(now), window_.width(), window_.height(),
                handle && handle->isExposed() ? 1 : 0);
    std::fflush(stdout);
    QCoreApplication::quit();
}

} // namespace aligno::bench

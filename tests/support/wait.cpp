#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace aligno::test {

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The loop sleeps until an event comes; this tick bounds the sleep so that the deadline is seen.
    QTimer tick;
    tick.start(10);
    while (!predicate()) {
        if (elapsed.hasExpired(timeoutMs)) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace aligno::test

/*
 * Keeps the caller waiting in nested event loops until the time is up.
 */
#include "platform/pause.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace aligno {

void pause(int ms) {
    QElapsedTimer depuis;
    depuis.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    while (depuis.elapsed() <= ms) {
        // With ms at 100 and 40 elapsed, the timer gets 61; an early wake-up goes round again.
        const qint64 reste = ms + 1 - depuis.elapsed();
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(std::max<qint64>(reste, 1)), Qt::PreciseTimer, &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace aligno

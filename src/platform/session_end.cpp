/*
 * Turns ending signals, a Quit event and exit() into a single ended(). The first signal's handler
 * writes a byte to a pipe; the notifier then wakes the event loop, where signalled() empties the
 * pipe, emits through end() and leaves the loop. The event filter and the exit handler call the
 * same end(), whose flag lets only the first caller emit.
 */
#include "platform/session_end.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace aligno {

namespace {

// A signal handler and an exit handler reach nothing but static data: these are the only
// statics, set on the interface thread while one SessionEnd lives.
constexpr std::array<int, 3> endingSignals{SIGTERM, SIGHUP, SIGINT};
std::atomic<int> pipeWrite{-1};
std::atomic<bool> signalSeen{false};
// A handler may interrupt any instruction: an atomic built on a lock could deadlock there.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
int pipeRead = -1;
std::array<struct sigaction, endingSignals.size()> previous{};
std::array<bool, endingSignals.size()> installed{};
SessionEnd* armed = nullptr;
bool exitHandlerRegistered = false;

extern "C" void onEndingSignal(int signo) {
    const int savedErrno = errno;
    // The signal being handled is blocked until the handler returns, so the raised one takes its
    // default action then.
    if (signalSeen.exchange(true)) {
        // The leave is still running (a share that does not answer): end now.
        ::signal(signo, SIG_DFL);
        ::raise(signo);
    } else {
        const int fd = pipeWrite.load();
        const auto byte = static_cast<char>(signo);
        if (fd >= 0 && ::write(fd, &byte, 1) < 0) {
            // Nothing can be done from here.
        }
    }
    // The interrupted code may be about to read errno, which write() can change.
    errno = savedErrno;
}

} // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    Q_ASSERT(armed == nullptr);
    armed = this;
    signalSeen = false;
    int fds[2];
    // Non-blocking, so that the handler cannot hang on a full pipe and the draining loop stops
    // once it is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        pipeRead = fds[0];
        pipeWrite = fds[1];
        notifier_ = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::signalled);
        for (std::size_t i = 0; i < endingSignals.size(); ++i) {
            struct sigaction now {};
            if (::sigaction(endingSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
            struct sigaction action {};
            action.sa_handler = onEndingSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            installed[i] = ::sigaction(endingSignals[i], &action, &previous[i]) == 0;
        }
    }
    // An exit handler cannot be withdrawn: it is registered once and finds the current instance
    // through armed.
    if (!exitHandlerRegistered) exitHandlerRegistered = std::atexit(&SessionEnd::atExit) == 0;
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

SessionEnd::~SessionEnd() {
    // Handlers go back first, so that none writes to a descriptor already closed.
    for (std::size_t i = 0; i < endingSignals.size(); ++i)
        if (std::exchange(installed[i], false)) ::sigaction(endingSignals[i], &previous[i], nullptr);
    delete notifier_;
    if (const int fd = pipeWrite.exchange(-1); fd >= 0) ::close(fd);
    if (pipeRead >= 0) ::close(std::exchange(pipeRead, -1));
    armed = nullptr;
}

void SessionEnd::signalled() {
    char drain[16];
    bool got = false;
    while (::read(pipeRead, drain, sizeof drain) > 0)
        got = true;
    if (got) end(true);
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) end(false);
    return QObject::eventFilter(watched, event);
}

void SessionEnd::end(bool leaveLoop) {
    if (!ended_) {
        // Set before emitting: a slot that calls exit() comes back here through atExit() and must
        // not emit again.
        ended_ = true;
        emit ended();
    }
    if (leaveLoop) QCoreApplication::exit(0);
}

void SessionEnd::atExit() {
    if (armed != nullptr) armed->end(false);
}

} // namespace aligno

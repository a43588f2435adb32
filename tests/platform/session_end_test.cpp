/*
 * Checks how the end of a session is noticed: from the application's Quit event in this process,
 * and from signals in a child program whose leave never finishes. The child prints one word when
 * it is ready and another when its leave begins. The tests wait for the first before signalling,
 * since an earlier signal could arrive before the child handles it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/types.h>

#include "platform/session_end.h"

using aligno::SessionEnd;

namespace {

// Output gathers across calls, because one read may bring part of a word or several. The 15
// seconds apply to each read, not to the whole wait.
bool waitForOutput(QProcess& p, QByteArray& output, const char* what) {
    while (!output.contains(what)) {
        if (!p.waitForReadyRead(15000)) return false;
        output += p.readAllStandardOutput();
    }
    return true;
}

void send(QProcess& p, int signo) {
    ::kill(static_cast<pid_t>(p.processId()), signo);
}

// Keeps the Quit events from the application itself, which would end this test program.
struct QuitKept : QObject {
    // Returning true stops the event here, and other events go through.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Quit; }
};

} // namespace

TEST(SessionEnd, TheApplicationsQuitEventEndsTheSessionOnce) {
    // Installed first, so that it sees the event after SessionEnd's own filter.
    QuitKept kept;
    QCoreApplication::instance()->installEventFilter(&kept);
    SessionEnd fin;
    int ended = 0;
    QObject::connect(&fin, &SessionEnd::ended, [&] { ++ended; });
    for (int i = 0; i < 2; ++i) {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    }
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(fin.hasEnded());
}

TEST(SessionEnd, ASecondSignalEndsAProgramWhoseLeaveHangs) {
    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signo);
        QProcess child;
        // Runs in the child before the program is loaded. Ignored signals stay ignored across that
        // load, so a test run started under nohup would otherwise pass SIGHUP on as ignored.
        child.setChildProcessModifier([] {
            for (const int s : {SIGTERM, SIGHUP, SIGINT})
                ::signal(s, SIG_DFL);
        });
        child.start(QStringLiteral(ALIGNO_SESSION_HANG), {});
        QByteArray output;
        ASSERT_TRUE(waitForOutput(child, output, "prêt"));
        send(child, signo);
        ASSERT_TRUE(waitForOutput(child, output, "départ"));
        EXPECT_FALSE(child.waitForFinished(100)) << "the first signal runs the leave";
        send(child, signo);
        ASSERT_TRUE(child.waitForFinished(15000));
        // Killed by the signal, not ended by a return from main.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }
}

TEST(SessionEnd, ASignalIgnoredAtStartStaysIgnored) {
    QProcess child;
    // As nohup starts a program.
    child.setChildProcessModifier([] {
        ::signal(SIGHUP, SIG_IGN);
        ::signal(SIGTERM, SIG_DFL);
    });
    child.start(QStringLiteral(ALIGNO_SESSION_HANG), {});
    QByteArray output;
    ASSERT_TRUE(waitForOutput(child, output, "prêt"));
    send(child, SIGHUP);
    EXPECT_FALSE(child.waitForFinished(300));
    output += child.readAllStandardOutput();
    EXPECT_FALSE(output.contains("départ"));
    send(child, SIGTERM);
    EXPECT_TRUE(waitForOutput(child, output, "départ"));
    // The leave loops for good, so the child has to be killed.
    child.kill();
    child.waitForFinished(15000);
}

/*
 * Runs a child program in network mode once for each starting content of the players file and ends
 * it by a signal, by a line on its input or by killing its X server. Copy holds the folder, the
 * process and the output gathered so far. Its start has to succeed before the ending is sent, and
 * ended has to return before the file and the exit code are read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/types.h>

// A copy in network mode is ended from outside while its line is in the players file: it takes
// its line out, asks nothing, and ends.
namespace {

struct Position {
    const char* name;
    QByteArray before; // the players file when the copy chooses RESEAU
    QByteArray after;  // once the copy has ended
};
// In both rows the file ends as it began: the child's own line goes, and a line that was there
// before it, such as Bob's, stays.
const Position positions[] = {
    {"waiting for an opponent", "", ""},
    {"joined, its game running", "Bob\r\n", "Bob\r\n"},
};

struct Copy {
    QTemporaryDir dir;
    QProcess process;
    QByteArray output;

    QString players() const { return dir.filePath(QStringLiteral("Alignoconnectes.txt")); }
    QByteArray playersFile() const {
        QFile f(players());
        // A file that cannot be opened gives a text that no row expects, so a deleted file cannot
        // pass for an emptied one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    // Starts the copy and waits until its line is in the players file.
    bool start(const Position& at, const QProcessEnvironment& environment) {
        QFile f(players());
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(at.before);
        // Closing flushes the line to disk before the child starts and reads the file.
        f.close();
        process.setProcessEnvironment(environment);
        // The test runner may ignore some signals; the copy starts as a desktop would start it.
        process.setChildProcessModifier([] {
            // A signal ignored by the parent stays ignored across fork and exec, so the defaults
            // are put back in the child just before it becomes the program.
            for (const int s : {SIGTERM, SIGHUP, SIGINT})
                ::signal(s, SIG_DFL);
        });
        process.start(QStringLiteral(ALIGNO_SESSION_CHILD), {dir.path(), QStringLiteral("Alice")});
        // The word may arrive in pieces, so the search runs over all the output gathered so far.
        // The wait gives up after 15 seconds without output, or when the child ends first.
        while (!output.contains("prêt")) {
            if (!process.waitForReadyRead(15000)) return false;
            output += process.readAllStandardOutput();
        }
        return true;
    }
    // What the copy printed once registered: the boxes it showed while ending.
    QByteArray sinceStart() const { return output.mid(output.indexOf("prêt")); }
    bool ended() {
        const bool finished = process.waitForFinished(15000);
        // Boxes printed just before the exit are still in the pipe, and sinceStart has to see
        // them.
        output += process.readAllStandardOutput();
        return finished;
    }
};

QProcessEnvironment offscreen() {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return e;
}

} // namespace

TEST(EndOfSession, SignalsAndTheSessionManagerTakeTheLineOutWithNoQuestionAsked) {
    struct Way {
        const char* name;
        std::function<void(QProcess&)> end;
    };
    const Way ways[] = {
        {"SIGTERM", [](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), SIGTERM); }},
        {"SIGHUP", [](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), SIGHUP); }},
        {"SIGINT", [](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), SIGINT); }},
        {"the session manager's die", [](QProcess& p) { p.write("die\n"); }},
    };
    for (const Position& at : positions)
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + ", " + at.name);
            Copy copy;
            ASSERT_TRUE(copy.start(at, offscreen()))
                << copy.output.toStdString() << copy.process.readAllStandardError().toStdString();
            way.end(copy.process);
            ASSERT_TRUE(copy.ended()) << "the copy did not end";
            // A process killed by a signal's default action counts as a crash, so this passes only
            // if the child caught the signal and left by itself.
            EXPECT_EQ(copy.process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(copy.process.exitCode(), 0);
            EXPECT_EQ(copy.playersFile(), at.after);
            EXPECT_FALSE(copy.sinceStart().contains("box ")) << copy.output.toStdString();
        }
}

TEST(EndOfSession, TheXServerGoingAwayTakesTheLineOut) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    for (const Position& at : positions) {
        SCOPED_TRACE(at.name);
        QProcess server;
        // With -displayfd the server picks a free display number and writes it to its standard
        // output. The newline shows that the number is complete.
        server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        QByteArray display;
        while (!display.contains('\n') && server.waitForReadyRead(15000))
            display += server.readAllStandardOutput();
        ASSERT_FALSE(display.trimmed().isEmpty()) << "Xvfb did not start";
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display.trimmed()));
        // Without this variable the child does not connect to the session manager of the desktop
        // running the test, so the server's end is the one thing that can end it.
        e.remove(QStringLiteral("SESSION_MANAGER"));
        Copy copy;
        ASSERT_TRUE(copy.start(at, e)) << copy.process.readAllStandardError().toStdString();
        // The server is killed outright, so the child sees nothing but a broken connection.
        server.kill();
        server.waitForFinished(5000);
        ASSERT_TRUE(copy.ended()) << "the copy did not end";
        EXPECT_EQ(copy.playersFile(), at.after);
        EXPECT_FALSE(copy.sinceStart().contains("box ")) << copy.output.toStdString();
    }
}

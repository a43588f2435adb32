/*
 * Checks SharedFiles against a mounted StallFs, so that a request is held inside a real file
 * system and not by a gate in the worker's own code. The fixture shows one temporary folder
 * through another: the calls under test go through the mount, while files are prepared and
 * inspected in the backing folder, which still answers during a stall. Each test stalls the file
 * system, checks what goes on meanwhile, then releases it before waiting for anything that depends
 * on the held request.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/shared_files.h"
#include "stall_fs.h"
#include "support/wait.h"

// The shared folder on a real file system that stops answering, as a network share does.
using namespace aligno;
using Outcome = SharedFiles::Outcome;
using aligno::test::waitUntil;

namespace {

struct StalledShare : ::testing::Test {
    QTemporaryDir backing;
    QTemporaryDir mountPoint;
    // Declared after both folders so that it is destroyed first: the file system is unmounted
    // before either folder is removed.
    test::StallFs fs;

    void SetUp() override {
        if (!fs.mount(backing.path(), mountPoint.path())) GTEST_SKIP() << fs.why().toStdString();
    }
    QString shared(const char* name) const { return mountPoint.filePath(QString::fromLatin1(name)); }
    QByteArray backingFile(const char* name) const {
        QFile f(backing.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
};

} // namespace

TEST_F(StalledShare, TheWindowGoesOnWhileTheShareIsSilentAndUsesItAgainOnceItAnswers) {
    SharedFiles files(200);
    ASSERT_EQ(files.save(shared("Alignoconnectes.txt"), {"Alice"}).outcome, Outcome::done);
    EXPECT_EQ(backingFile("Alignoconnectes.txt"), QByteArray("Alice\r\n"));
    bool lateAnswer = false;
    QObject::connect(&files, &SharedFiles::answeredLate, [&] { lateAnswer = true; });

    fs.stall();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(files.load(shared("Alignoconnectes.txt")).outcome, Outcome::notAnswering);
    EXPECT_GE(t.elapsed(), 200);
    // A 200 ms wait has room for about 20 ticks of 10 ms; asking for 5 tolerates a loaded machine
    // and still catches a wait that blocks events.
    EXPECT_GE(ticks, 5) << "the interface stood still during the wait";
    EXPECT_GE(fs.held(), 1);
    EXPECT_EQ(files.load(shared("Alignoconnectes.txt")).outcome, Outcome::busy);

    fs.release();
    ASSERT_TRUE(waitUntil([&] { return lateAnswer; }));
    const SharedFiles::Result r = files.load(shared("Alignoconnectes.txt"));
    EXPECT_EQ(r.outcome, Outcome::done);
    EXPECT_EQ(r.lines, QStringList{"Alice"});

    // A save held by the share is made once the share answers.
    fs.stall();
    EXPECT_EQ(files.save(shared("Alignoconnectes.txt"), {"Alice", "Bob"}).outcome, Outcome::notAnswering);
    // Read around the mount, so this cannot hang; the old content shows that the held save has
    // changed nothing yet.
    EXPECT_EQ(backingFile("Alignoconnectes.txt"), QByteArray("Alice\r\n"));
    fs.release();
    ASSERT_TRUE(waitUntil([&] { return !files.busy(); }));
    EXPECT_EQ(backingFile("Alignoconnectes.txt"), QByteArray("Alice\r\nBob\r\n"));
}

// A thread whose request the share has taken cannot be killed until the share answers (the
// kernel waits for it), so the process itself lingers; the program's own exit must not wait.
TEST_F(StalledShare, TheProgramGoesThroughItsExitWhileItsReadIsHungOnTheShare) {
    QFile f(backing.filePath(QStringLiteral("AlignoJeu.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    fs.stall();
    QProcess child;
    child.start(QStringLiteral(ALIGNO_HUNG_SHARE_EXIT), {shared("AlignoJeu.txt")});
    QByteArray output;
    // The loop also ends when the child exits or stays silent for ten seconds, and the check below
    // then fails.
    while (!output.contains("fin") && child.waitForReadyRead(10000))
        output += child.readAllStandardOutput();
    EXPECT_TRUE(output.contains("fin")) << "the program waited for its hung read";
    EXPECT_GE(fs.held(), 1);
    fs.release();
    // Possible only after the release above, since the child's held read keeps its process alive.
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}

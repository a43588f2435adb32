/*
 * Checks how SharedFiles runs loads and saves on a worker, waits for the answer up to a limit in
 * milliseconds, and refuses further calls while one is outstanding. Where a slow share is needed,
 * a Gate keeps the worker inside its operation until the test opens it, so the delay is decided by
 * the test and not by a disk. After opening the gate, a test uses waitUntil() to let events run
 * until the late answer has had its effect. The last test starts a separate program, since it is
 * about the exit of a whole process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <memory>
#include <sys/stat.h>

#include "gate.h"
#include "platform/shared_files.h"
#include "platform/string_list.h"
#include "support/wait.h"

using namespace aligno;
using aligno::test::Gate;
using Outcome = SharedFiles::Outcome;
using aligno::test::waitUntil;

namespace {

// Operations that pass through a gate before doing the real load or save.
SharedFiles::Operations heldBy(const std::shared_ptr<Gate>& gate) {
    // Both lambdas hold their own reference to the gate, so a worker still waiting there has a
    // live gate even when the test's own reference is gone.
    return {[gate](const QString& path) {
                gate->pass();
                return StringList::loadFromFile(path);
            },
            [gate](const QString& path, const QStringList& lines) {
                gate->pass();
                StringList::saveToFile(path, lines);
            }};
}

struct Share : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(Share, LoadsAndSavesGiveTheFileOrTheKindOfFailure) {
    SharedFiles files;
    ASSERT_TRUE(files.save(path("Alignoconnectes.txt"), {"Alice", "Bob"}).ok());
    const SharedFiles::Result loaded = files.load(path("Alignoconnectes.txt"));
    EXPECT_EQ(loaded.outcome, Outcome::done);
    EXPECT_EQ(loaded.lines, (QStringList{"Alice", "Bob"}));
    EXPECT_FALSE(files.busy());

    // An ordinary open of a FIFO for reading blocks until a writer comes, and none does here; the
    // load must report dataError instead of hanging.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.txt")).constData(), 0600), 0);
    struct Case {
        const char* what;
        std::function<SharedFiles::Result()> run;
        Outcome outcome;
    };
    const Case cases[] = {
        {"missing file", [&] { return files.load(path("absent.txt")); }, Outcome::openError},
        {"not a regular file", [&] { return files.load(path("fifo.txt")); }, Outcome::dataError},
        {"a folder", [&] { return files.load(dir.path()); }, Outcome::dataError},
        {"save into a missing folder", [&] { return files.save(path("nowhere/AlignoJeu.txt"), {"x"}); },
         Outcome::error},
    };
    for (const Case& c : cases) {
        const SharedFiles::Result r = c.run();
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_FALSE(r.message.isEmpty()) << c.what;
        EXPECT_TRUE(r.lines.isEmpty()) << c.what;
        // A failure must free the object as a success does, or the next case would get busy
        // instead of its own outcome.
        EXPECT_FALSE(files.busy()) << c.what;
    }
}

TEST_F(Share, EventsGoOnWhileTheShareIsSlowAndTheAnswerIsTheFile) {
    StringList::saveToFile(path("AlignoJeu.txt"), {"fini"});
    const auto gate = std::make_shared<Gate>();
    // The gate opens at the fifth 10 ms tick, after about 50 ms and far inside the 5000 ms limit.
    // If load() blocked events, no tick would come, the gate would stay shut and the outcome would
    // be notAnswering.
    SharedFiles files(5000, heldBy(gate));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The interface thread answers while the worker is held; the share answers after a while.
        if (++ticks == 5) gate->open();
    });
    ticker.start(10);
    const SharedFiles::Result r = files.load(path("AlignoJeu.txt"));
    EXPECT_EQ(r.outcome, Outcome::done);
    EXPECT_EQ(r.lines, QStringList{"fini"});
    EXPECT_GE(ticks, 5);
    EXPECT_FALSE(files.busy());
}

TEST_F(Share, AShareSilentPastTheLimitIsNotAnsweringAndNothingElseStartsUntilItAnswers) {
    const auto gate = std::make_shared<Gate>();
    SharedFiles files(100, heldBy(gate));
    bool lateAnswer = false;
    QObject::connect(&files, &SharedFiles::answeredLate, [&] { lateAnswer = true; });

    // Calls made during the wait, as timer ticks would make them.
    std::vector<Outcome> duringWait;
    // Fires inside the wait of the save below, because that wait runs events; both calls therefore
    // enter the object while its first operation is outstanding.
    QTimer::singleShot(20, [&] {
        duringWait.push_back(files.load(path("Alignoconnectes.txt")).outcome);
        duringWait.push_back(files.save(path("Alignoconnectes.txt"), {"Bob"}).outcome);
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(files.save(path("Alignoconnectes.txt"), {"Alice"}).outcome, Outcome::notAnswering);
    EXPECT_GE(t.elapsed(), 100);
    EXPECT_EQ(duringWait, (std::vector<Outcome>{Outcome::busy, Outcome::busy}));

    // Still hung: the next tick is told so at once.
    EXPECT_TRUE(files.busy());
    t.restart();
    EXPECT_EQ(files.load(path("Alignoconnectes.txt")).outcome, Outcome::busy);
    // A refusal must come at once and not sit through a limit of its own.
    EXPECT_LT(t.elapsed(), 100);
    // One entry, from the first save: none of the three refused calls got as far as the gate.
    EXPECT_EQ(gate->entered(), 1);

    // The share comes back: the save it held ends, and the program can use the share again.
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return lateAnswer; }));
    EXPECT_FALSE(files.busy());
    const SharedFiles::Result r = files.load(path("Alignoconnectes.txt"));
    EXPECT_EQ(r.outcome, Outcome::done);
    // Alice comes from the save that was held; Bob, from the save refused during the wait, must
    // not have been written later.
    EXPECT_EQ(r.lines, QStringList{"Alice"});
}

// A loop opened above the wait (a box, a tick's own wait) is still running when the answer comes:
// a call made from it then starts nothing, and the first wait still gets its answer.
TEST_F(Share, AnAnswerWaitingForItsLoopToUnwindIsNeitherLostNorReplaced) {
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    ASSERT_TRUE(QFile(path("a.txt")).open(QIODevice::WriteOnly));
    auto gate = std::make_shared<Gate>();
    SharedFiles files(5000, heldBy(gate));
    Outcome nested = Outcome::done;
    // The wait of the load below runs this timer, which opens the gate and starts an inner loop.
    // The worker answers while that loop runs, but the first load cannot return until it has
    // ended. After 100 ms the inner load gets busy, quit() unwinds the loop, and the first load
    // returns done.
    QTimer::singleShot(0, [&] {
        QEventLoop above;
        gate->open();
        // The first answer is collected here, while the wait below cannot return yet.
        QTimer::singleShot(100, &above, [&] {
            nested = files.load(path("a.txt")).outcome;
            above.quit();
        });
        above.exec();
    });
    const SharedFiles::Result first = files.load(path("a.txt"));
    EXPECT_EQ(first.outcome, Outcome::done);
    EXPECT_EQ(nested, Outcome::busy);
    EXPECT_FALSE(files.busy());
}

TEST_F(Share, AWaitWithoutEventsLetsNothingElseRun) {
    StringList::saveToFile(path("Alignoconnectes.txt"), {"Alice"});
    const auto gate = std::make_shared<Gate>();
    SharedFiles files(300, heldBy(gate));
    bool lateAnswer = false;
    QObject::connect(&files, &SharedFiles::answeredLate, [&] { lateAnswer = true; });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A zero interval fires on every turn of the event loop, so even one turn during a wait would
    // raise the count.
    ticker.start(0);

    // No answer within the limit, and no event handled meanwhile.
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(files.load(path("Alignoconnectes.txt"), SharedFiles::Waiting::withoutEvents).outcome,
              Outcome::notAnswering);
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(files.save(path("Alignoconnectes.txt"), {"Bob"}, SharedFiles::Waiting::withoutEvents).outcome,
              Outcome::busy);
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return lateAnswer; }));

    // An answer within the limit.
    ticks = 0;
    // Waiting for the late answer let events run and moved the counter, hence the reset; this save
    // must leave it at 0.
    const SharedFiles::Result r =
        files.save(path("Alignoconnectes.txt"), {"Bob"}, SharedFiles::Waiting::withoutEvents);
    EXPECT_EQ(r.outcome, Outcome::done);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(files.busy());
    EXPECT_EQ(StringList::loadFromFile(path("Alignoconnectes.txt")), QStringList{"Bob"});
    // The answer is not given a second time once events run again.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(files.load(path("Alignoconnectes.txt")).lines, QStringList{"Bob"});
}

TEST_F(Share, TheWorkerSavesTheLinesAsTheyWereWhenTheSaveWasAsked) {
    const auto gate = std::make_shared<Gate>();
    SharedFiles files(50, heldBy(gate));
    QStringList lines{"Alice"};
    // The gate holds the worker past the 50 ms limit, so the list is changed while its save is
    // still to be made. A worker that looked at the caller's list instead of its own copy would
    // write Carl and Bob.
    EXPECT_EQ(files.save(path("Alignoconnectes.txt"), lines).outcome, Outcome::notAnswering);
    lines.append("Bob");
    lines[0] = "Carl";
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !files.busy(); }));
    EXPECT_EQ(StringList::loadFromFile(path("Alignoconnectes.txt")), QStringList{"Alice"});
}

TEST_F(Share, AWorkerThatAnswersAfterItsOwnerIsGoneIsDropped) {
    const auto gate = std::make_shared<Gate>();
    auto seen = std::make_shared<std::atomic<bool>>(false);
    {
        // The save operation is left null since this test only loads. The lambda shares ownership
        // of the gate and the flag, because it finishes after the object has left the inner scope.
        SharedFiles files(20, {[gate, seen](const QString&) {
                                   gate->pass();
                                   seen->store(true);
                                   return QStringList{"late"};
                               },
                               nullptr});
        EXPECT_EQ(files.load(path("AlignoJeu.txt")).outcome, Outcome::notAnswering);
    }
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return seen->load(); }));
    // Its answer reaches nobody: the events that follow are handled as usual.
    waitUntil([] { return false; }, 50);
}

TEST_F(Share, DestroyedDuringItsOwnWaitItReturnsWithoutTouchingItself) {
    const auto gate = std::make_shared<Gate>();
    auto files = std::make_unique<SharedFiles>(5000, heldBy(gate));
    QTimer::singleShot(20, [&] { files.reset(); });
    SharedFiles* raw = files.get();
    // The timer destroys the object 20 ms into this call, from the events that the wait itself
    // runs, so nothing after the wait may use a member. The limit of 5000 ms is far off at that
    // point.
    EXPECT_EQ(raw->load(path("AlignoJeu.txt")).outcome, Outcome::notAnswering);
    EXPECT_EQ(files, nullptr);
    gate->open();
    waitUntil([] { return false; }, 50);
}

TEST(HungShare, TheProgramEndsWithoutWaitingForAHungWorker) {
    QProcess child;
    child.start(QStringLiteral(ALIGNO_HUNG_SHARE_EXIT), {});
    // Ten seconds is the bound for calling the exit stuck; the status and code below also rule out
    // a program that ended by crashing.
    ASSERT_TRUE(child.waitForFinished(10000)) << "the program waited for its hung worker";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}

/*
 * Checks the folder watch against real files in a temporary folder. Each case starts a new watch,
 * proves that it is on by making changes until one is told, drains the late signals, and only then
 * makes the change under test and compares the names told. The waits matter as much as the checks,
 * because the signals come from work done on another thread.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "platform/folder_watch.h"
#include "support/wait.h"

using namespace aligno;
using aligno::test::waitUntil;

// The watch that network play reads the two files by as soon as they change, on a real folder.
namespace {

const QStringList twoFiles{QStringLiteral("Alignoconnectes.txt"), QStringLiteral("AlignoJeu.txt")};

// A failed ASSERT leaves only this helper, not the test that called it. The file is closed, and
// its bytes flushed, when `f` goes out of scope.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// `told` lists the names in the order in which they are first told, each once.
struct Change {
    const char* what;
    std::function<void(const QDir&)> make;
    QStringList told;
};

// Set up before the watch: the file that a change replaces or removes.
void existing(const QDir& d) {
    write(d.filePath("AlignoJeu.txt"), "old\r\n");
}

const Change changes[] = {
    {"a file written in place",
     [](const QDir& d) { write(d.filePath("AlignoJeu.txt"), "new\r\n"); },
     {"AlignoJeu.txt"}},
    {"a file renamed into place, as a save and a sync service do",
     [](const QDir& d) {
         // The temporary name is not one of the two watched, so only the rename may be told.
         // QFile::rename does not overwrite: the target must not exist yet, and `existing` creates
         // only the other file.
         write(d.filePath(".syncthing.Alignoconnectes.txt.tmp"), "Alice\r\n");
         QFile::rename(d.filePath(".syncthing.Alignoconnectes.txt.tmp"), d.filePath("Alignoconnectes.txt"));
     },
     {"Alignoconnectes.txt"}},
    {"a file removed", [](const QDir& d) { QFile::remove(d.filePath("AlignoJeu.txt")); }, {"AlignoJeu.txt"}},
    {"a file renamed away",
     [](const QDir& d) { QFile::rename(d.filePath("AlignoJeu.txt"), d.filePath("x")); },
     {"AlignoJeu.txt"}},
    {"both files",
     [](const QDir& d) {
         write(d.filePath("AlignoJeu.txt"), "a\r\n");
         write(d.filePath("Alignoconnectes.txt"), "b\r\n");
     },
     {"AlignoJeu.txt", "Alignoconnectes.txt"}},
};

} // namespace

TEST(FolderWatch, TellsEachChangeOfTheNamedFilesAndNothingElse) {
    for (const Change& c : changes) {
        QTemporaryDir dir;
        const QDir d(dir.path());
        existing(d);
        FolderWatch watch;
        QSignalSpy spy(&watch, &FolderWatch::changed);
        watch.watch(dir.path() + '/', twoFiles);
        // The watch is set up on a thread of its own: it is on once a change of a named file shows.
        ASSERT_TRUE(waitUntil([&] {
            // A change made before the watch is on may go untold, so the file is written anew on
            // each try.
            existing(d);
            return spy.wait(50);
        }));
        // Signals still on their way from those writes would otherwise be counted as the case's
        // own.
        QTest::qWait(50);
        spy.clear();
        write(d.filePath("Alignovie-0123456789abcdef.txt"), "vie\r\n");
        QTest::qWait(100);
        EXPECT_EQ(spy.count(), 0) << c.what << ": a sign of life is none of the two files";
        c.make(d);
        // One change can be told more than once, so the count is only a lower bound; the names are
        // reduced to distinct ones below.
        ASSERT_TRUE(waitUntil([&] { return spy.count() >= c.told.size(); })) << c.what;
        QTest::qWait(50);
        QStringList told;
        for (const QList<QVariant>& args : spy)
            if (!told.contains(args.at(0).toString())) told << args.at(0).toString();
        EXPECT_EQ(told, c.told) << c.what;
    }
}

TEST(FolderWatch, StoppedOrOnAFolderThatIsNotThereTellsNothing) {
    QTemporaryDir dir;
    FolderWatch missing;
    QSignalSpy spyMissing(&missing, &FolderWatch::changed);
    missing.watch(dir.path() + QStringLiteral("/nowhere/"), twoFiles);
    FolderWatch stopped;
    QSignalSpy spyStopped(&stopped, &FolderWatch::changed);
    stopped.watch(dir.path() + '/', twoFiles);
    // Gives the watch time to come on, so that `stop` ends one that is running.
    QTest::qWait(100);
    stopped.stop();
    write(QDir(dir.path()).filePath("AlignoJeu.txt"), "x\r\n");
    QTest::qWait(200);
    EXPECT_EQ(spyMissing.count(), 0);
    EXPECT_EQ(spyStopped.count(), 0);
}

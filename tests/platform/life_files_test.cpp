/*
 * Runs LifeFiles on real files in a temporary folder: one look can write a file, remove others,
 * list the folder and read the names its filter accepts. The tests of start() wait for the
 * callback that delivers the result, while the permission tests call the static run() and use its
 * return value directly. The last test is apart from the folder and checks processEnded() with a
 * child that has already exited.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/life_files.h"
#include "platform/string_list.h"
#include "support/wait.h"

using namespace aligno;
using aligno::test::waitUntil;

namespace {

// Each test works in a subfolder of the temporary one, so a file can be put in the folder above
// and still disappear with dir. dir must be declared before sub, whose path is computed from it.
struct Folder : ::testing::Test {
    QTemporaryDir dir;
    QString sub = dir.filePath(QStringLiteral("partage"));
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(sub)); }
    void put(const QString& name, const QByteArray& bytes) {
        // The file is closed when f goes out of scope, so the bytes are on disk once put()
        // returns. Opening for writing only also empties an existing file.
        QFile f(QDir(sub).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool exists(const char* name) const {
        return QFile::exists(QDir(sub).filePath(QString::fromLatin1(name)));
    }
};

} // namespace

TEST_F(Folder, ALookWritesRemovesThenListsEverythingAndReadsTheWantedFiles) {
    put(QStringLiteral(".stignore"), "");
    put(QStringLiteral("vie-b.txt"), "Bob\r\n");
    put(QStringLiteral("vie-c.txt"), "Carl\r\n");
    put(QStringLiteral("vie-vieille.txt"), "");
    put(QStringLiteral("autre.txt"), "autre\r\n");
    // The name passes the filter given below, so only the file's type can keep it from being read.
    // Opening a FIFO for reading normally blocks until a writer comes.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(QDir(sub).filePath(QStringLiteral("vie-fifo.txt"))).constData(), 0600), 0);
    // A mark of a synchronised tree in a folder above.
    put(QStringLiteral("../.stfolder"), "");

    LifeFiles files({QStringLiteral(".stfolder"), QStringLiteral(".dropbox")});
    std::optional<LifeFiles::Look> look;
    ASSERT_TRUE(files.start({sub,
                             std::pair{QStringLiteral("vie-a.txt"), QStringList{QStringLiteral("Alice")}},
                             {QStringLiteral("vie-vieille.txt"), QStringLiteral("jamais-la.txt")},
                             [](const QString& n) { return n.startsWith(QLatin1String("vie-")); },
                             {}},
                            [&](LifeFiles::Look l) { look = std::move(l); }));
    // The look stays busy until its result is delivered, and a second start is refused meanwhile
    // rather than queued.
    EXPECT_TRUE(files.busy());
    EXPECT_FALSE(files.start({sub, std::nullopt, {}, {}, {}}, [](LifeFiles::Look) {}));
    ASSERT_TRUE(waitUntil([&] { return look.has_value(); }, 10000));
    EXPECT_FALSE(files.busy());

    EXPECT_TRUE(look->listed);
    EXPECT_TRUE(look->written);
    // A name that was never there counts as removed too: what matters is that it is absent
    // afterwards.
    EXPECT_EQ(look->removed,
              (QStringList{QStringLiteral("vie-vieille.txt"), QStringLiteral("jamais-la.txt")}));
    EXPECT_FALSE(exists("vie-vieille.txt"));
    QStringList names = look->names;
    // Sorted because the order of a folder listing is not part of what is tested.
    names.sort();
    // .stfolder appears although it lies in the folder above, because it is one of the marks given
    // to the constructor; .dropbox exists nowhere and is left out. autre.txt is listed but,
    // refused by the filter, not read.
    EXPECT_EQ(names, (QStringList{".stfolder", ".stignore", "autre.txt", "vie-a.txt", "vie-b.txt",
                                  "vie-c.txt", "vie-fifo.txt"}));
    std::map<QString, QStringList> read;
    for (const LifeFiles::File& f : look->files)
        read[f.name] = f.lines;
    // The FIFO is not read, and does not hang the look.
    EXPECT_EQ(read, (std::map<QString, QStringList>{
                        {"vie-a.txt", {"Alice"}}, {"vie-b.txt", {"Bob"}}, {"vie-c.txt", {"Carl"}}}));
}

TEST_F(Folder, AWriteThatFailsIsSaidAndTheLookGoesOn) {
    LifeFiles files({});
    std::optional<LifeFiles::Look> look;
    // The folder "absent" does not exist, so the file cannot be created there. The listing of sub
    // must still succeed.
    ASSERT_TRUE(
        files.start({sub,
                     std::pair{QStringLiteral("absent/vie-a.txt"), QStringList{QStringLiteral("Alice")}},
                     {},
                     {},
                     {}},
                    [&](LifeFiles::Look l) { look = std::move(l); }));
    ASSERT_TRUE(waitUntil([&] { return look.has_value(); }, 10000));
    EXPECT_FALSE(look->written);
    EXPECT_FALSE(look->writeError.isEmpty());
    EXPECT_TRUE(look->listed);
}

// Readable by every account of a shared folder, writable by its owner only: whatever the umask, a
// folder open to all (1777), or the bits an earlier file of the same name was left with.
TEST_F(Folder, ASignOfLifeIsWrittenReadableByAllAndWritableByItsOwnerOnly) {
    // Qt permissions hold one hex digit each for owner, current user, group and others: 0x7755
    // corresponds to mode 0755 and 0x6666 to 0666. An empty before means that no earlier file
    // exists.
    const struct {
        const char* what;
        mode_t umask;
        QFile::Permissions folder;
        std::optional<QFile::Permissions> before;
    } cases[] = {
        {"no umask, a folder open to all", 0, QFile::Permissions(0x7777), std::nullopt},
        {"a strict umask", 077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, std::nullopt},
        {"an earlier file with no bits at all", 022, QFile::Permissions(0x7755), QFile::Permissions()},
        {"an earlier file writable by all", 0, QFile::Permissions(0x7777), QFile::Permissions(0x6666)},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("vie-a.txt");
        const QString path = QDir(sub).filePath(name);
        // Without this, the file written by the previous case would serve as an earlier file for
        // this one.
        QFile::remove(path);
        ASSERT_TRUE(QFile::setPermissions(sub, c.folder)) << c.what;
        if (c.before) {
            // The content goes in before the bits are changed, since a file with no bits could not
            // be opened for writing.
            put(name, "ancien\r\n");
            ASSERT_TRUE(QFile::setPermissions(path, *c.before)) << c.what;
        }
        // The umask belongs to the whole process, so it is put back before any assertion can leave
        // the test. With 077, a file created with mode 0666 would end up 0600, which other
        // accounts could not read.
        const mode_t old = ::umask(c.umask);
        const LifeFiles::Look look =
            LifeFiles::run({sub, std::pair{name, QStringList{QStringLiteral("Alice")}}, {}, {}, {}}, {});
        ::umask(old);
        EXPECT_TRUE(look.written) << c.what << ": " << look.writeError.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << c.what;
        // The mask 07777 keeps the set-id and sticky bits in the comparison, so a stray one would
        // fail it as well.
        EXPECT_EQ(st.st_mode & 07777, 0644u) << c.what;
    }
    QFile::setPermissions(sub, QFile::Permissions(0x7755));
}

// A sign of life listed but refused to this copy is said as such, not taken for one missing.
TEST_F(Folder, ASignOfLifeThatCannotBeReadIsListedAsUnreadable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permission bits";
    put(QStringLiteral("vie-b.txt"), "Bob\r\n");
    ASSERT_TRUE(QFile::setPermissions(QDir(sub).filePath(QStringLiteral("vie-b.txt")), QFile::Permissions()));
    const LifeFiles::Look look = LifeFiles::run(
        {sub, std::nullopt, {}, [](const QString& n) { return n.startsWith(QLatin1String("vie-")); }, {}},
        {});
    EXPECT_TRUE(look.files.empty());
    // The name is reported here and not in files, which lets a caller tell a refused file from one
    // that is gone.
    EXPECT_EQ(look.unreadable, QStringList{QStringLiteral("vie-b.txt")});
}

TEST_F(Folder, RemovingAtTheEndWaitsWithoutEvents) {
    put(QStringLiteral("vie-a.txt"), "Alice\r\n");
    LifeFiles files({});
    // No event loop runs here: the call itself waits, for at most the given time, and the file
    // must be gone when it returns true.
    EXPECT_TRUE(files.removeNow(sub, {QStringLiteral("vie-a.txt")}, 10000));
    EXPECT_FALSE(exists("vie-a.txt"));
}

TEST(ProcessLife, OnlyAProcessOfThisBootThatNoLongerRunsHasEnded) {
    const pid_t child = ::fork();
    // _exit leaves at once, without running the exit handlers or flushing the output buffers
    // copied from the test process.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    // Reaping the child matters: until then it would remain as a zombie and its process id would
    // still exist.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const QString boot = bootId();
    if (boot.isEmpty()) GTEST_SKIP() << "this system does not give its boot id";
    EXPECT_TRUE(processEnded(boot, child));
    EXPECT_FALSE(processEnded(boot, ::getpid()));
    // A process id means something only within one boot, so the same dead child is not declared
    // ended under another boot id.
    EXPECT_FALSE(processEnded(QStringLiteral("another-boot"), child));
    EXPECT_FALSE(processEnded(QString(), child));
    EXPECT_FALSE(processEnded(boot, 0));
}

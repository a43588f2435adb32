/*
 * Checks how a save behaves in a sticky folder, where deleting or renaming a file is reserved to
 * the file's owner, the folder's owner and root. The test runs as root so that it can plant files
 * under either account, then starts a helper program that performs the save as nobody. Afterwards
 * it compares content, owner, mode and inode number: an unchanged inode means the file was written
 * in place, a new one that it was replaced. Every test is skipped when the machine cannot provide
 * the two accounts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/string_list.h"

// A sticky folder shared by two accounts: "nobody" saves over files that another account owns.
namespace {

// Root may give files to a numeric id that has no account, so this one need not exist on the
// machine.
constexpr uid_t otherUid = 4242;
constexpr gid_t otherGid = 4242;

struct StickyFolder : ::testing::Test {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/aligno-sticky-XXXXXX")};
    uid_t nobodyUid = 0;
    gid_t nobodyGid = 0;

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "only root can act as two accounts";
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr) GTEST_SKIP() << "no account named nobody";
        struct stat tmp {};
        if (::stat(QFile::encodeName(QDir::tempPath()).constData(), &tmp) != 0 ||
            (tmp.st_mode & S_IXOTH) == 0)
            GTEST_SKIP() << "the temporary folder is out of reach of other accounts";
        nobodyUid = nobody->pw_uid;
        nobodyGid = nobody->pw_gid;
        ASSERT_TRUE(dir.isValid());
        // QTemporaryDir makes its folder private to its owner. Here everyone may add files, while
        // the sticky bit (01000) stops nobody from replacing a file of otherUid; root owns the
        // folder, so nobody gains no right that way either.
        ASSERT_EQ(::chmod(native(dir.path()).constData(), 01777), 0);
    }
    static QByteArray native(const QString& p) { return QFile::encodeName(p); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void plant(const char* name, const QByteArray& bytes, mode_t mode, uid_t uid) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // Set explicitly because the umask cuts the mode a file is created with. Planting over an
        // existing file works whatever its mode, since root is not bound by it.
        ASSERT_EQ(::chmod(native(path(name)).constData(), mode), 0);
        ASSERT_EQ(::lchown(native(path(name)).constData(), uid, uid == otherUid ? otherGid : nobodyGid), 0);
    }
    // Runs the save as nobody; true when it succeeded.
    bool saveAsNobody(const char* name, const QStringList& lines) const {
        QProcess p;
        // The helper takes uid, gid and path, then one argument for each line to save.
        p.start(QStringLiteral(ALIGNO_SAVE_AS_USER),
                QStringList{QString::number(nobodyUid), QString::number(nobodyGid), path(name)} + lines);
        EXPECT_TRUE(p.waitForFinished(10000));
        // Code 2 is kept apart from a failed save; otherwise a test that expects false would pass
        // when the helper had never become nobody.
        EXPECT_NE(p.exitCode(), 2) << "could not act as nobody";
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QByteArray read(const QString& p) const {
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    struct stat info(const char* name) const {
        struct stat st {};
        // lstat describes a symbolic link itself, which the link test relies on to see that the
        // link is still there.
        EXPECT_EQ(::lstat(native(path(name)).constData(), &st), 0);
        return st;
    }
    // What the folder holds, in byte order: no temporary file may be left behind.
    QStringList entries() const {
        QStringList names =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Capitals sort first in byte order: AlignoJeu.txt comes before Alignoconnectes.txt, as
        // the expected lists have it.
        names.sort();
        return names;
    }
};

} // namespace

// The first copy to save makes the file; with the usual umask of 022 it would be closed to the
// other account. It is made as writable as the folder instead.
TEST_F(StickyFolder, ANewFileIsWritableByTheOtherAccount) {
    const mode_t mask = ::umask(022);
    // The helper process inherits the umask set above, under which an ordinary creation with 0666
    // would give 0644.
    ASSERT_TRUE(saveAsNobody("AlignoJeu.txt", {"a"}));
    ::umask(mask);
    EXPECT_EQ(info("AlignoJeu.txt").st_uid, nobodyUid);
    EXPECT_EQ(info("AlignoJeu.txt").st_mode & 07777, 0666u);
}

TEST_F(StickyFolder, AnotherAccountsWritableFileIsWrittenInPlaceAndKeepsItsOwnerAndMode) {
    // The old content is 27 bytes and the new one 7, so a write in place that did not shorten the
    // file would leave a visible tail.
    plant("Alignoconnectes.txt", "Alice\r\nBob, a longer line\r\n", 0666, otherUid);
    const ino_t before = info("Alignoconnectes.txt").st_ino;
    ASSERT_TRUE(saveAsNobody("Alignoconnectes.txt", {"Alice"}));
    EXPECT_EQ(read(path("Alignoconnectes.txt")), QByteArray("Alice\r\n"));
    const struct stat after = info("Alignoconnectes.txt");
    EXPECT_EQ(after.st_ino, before);
    EXPECT_EQ(after.st_uid, otherUid);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(entries(), QStringList{"Alignoconnectes.txt"});
}

TEST_F(StickyFolder, SavesThatTheFolderAllowsStillReplaceTheFile) {
    // nobody's own file, and a file not there yet.
    plant("AlignoJeu.txt", "old\r\n", 0644, nobodyUid);
    const ino_t before = info("AlignoJeu.txt").st_ino;
    ASSERT_TRUE(saveAsNobody("AlignoJeu.txt", {"new"}));
    EXPECT_EQ(read(path("AlignoJeu.txt")), QByteArray("new\r\n"));
    // The old file still holds its inode while its replacement is being made, so the two numbers
    // cannot coincide.
    EXPECT_NE(info("AlignoJeu.txt").st_ino, before);
    EXPECT_EQ(info("AlignoJeu.txt").st_mode & 07777, 0644u);
    ASSERT_TRUE(saveAsNobody("Alignoconnectes.txt", {"Bob"}));
    EXPECT_EQ(read(path("Alignoconnectes.txt")), QByteArray("Bob\r\n"));
    EXPECT_EQ(info("Alignoconnectes.txt").st_uid, nobodyUid);
    EXPECT_EQ(entries(), (QStringList{"AlignoJeu.txt", "Alignoconnectes.txt"}));
}

TEST_F(StickyFolder, AnotherAccountsFileThatNobodyMayWriteFailsAndKeepsItsContent) {
    // For an account that is neither owner nor group, the last digit counts: 4, 0 and 4, none with
    // the write bit. The sticky bit rules out replacement, so neither way of saving is open.
    for (const mode_t mode : {0644u, 0600u, 0444u}) {
        plant("AlignoJeu.txt", "old\r\n", mode, otherUid);
        EXPECT_FALSE(saveAsNobody("AlignoJeu.txt", {"new"})) << std::oct << mode;
        EXPECT_EQ(read(path("AlignoJeu.txt")), QByteArray("old\r\n"));
        EXPECT_EQ(entries(), QStringList{"AlignoJeu.txt"});
    }
}

TEST_F(StickyFolder, ASymbolicLinkOfAnotherAccountIsNeverWrittenThrough) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep\r\n");
    }
    // Folder and target are opened up so that nobody could write the target directly; the refusal
    // must then come from the link and not from permissions.
    ASSERT_EQ(::chmod(native(elsewhere.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(native(target).constData(), 0666), 0);
    ASSERT_EQ(::symlink(native(target).constData(), native(path("AlignoJeu.txt")).constData()), 0);
    // lchown changes the link and not its target. With the link owned by the other account, the
    // sticky bit also keeps nobody from replacing it.
    ASSERT_EQ(::lchown(native(path("AlignoJeu.txt")).constData(), otherUid, otherGid), 0);
    EXPECT_FALSE(saveAsNobody("AlignoJeu.txt", {"new"}));
    EXPECT_EQ(read(target), QByteArray("keep\r\n"));
    EXPECT_TRUE(S_ISLNK(info("AlignoJeu.txt").st_mode));
    EXPECT_EQ(entries(), QStringList{"AlignoJeu.txt"});
}

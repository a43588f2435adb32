/*
 * Checks the StringList file format and the ways a save can reach the disk, together with the
 * wording of its errors. The tests write raw bytes and load them, or save lines and read the bytes
 * back, so that a mistake made alike in both directions cannot hide. Mode and inode number then
 * tell a replaced file from one written in place: replacing needs a folder that can be written,
 * and writing in place serves when that way is closed. Some tests change the umask, locale or
 * environment of the whole process and put them back, as later tests share them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/string_list.h"
#include "platform/system_reason.h"
#include "support/small_disk.h"

using namespace aligno;

namespace {

struct Files : ::testing::Test {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void write(const char* name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed, and its bytes flushed, when f goes out of scope at the end of the
        // function.
        f.write(bytes);
    }
    mode_t permissions(const char* name) const {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path(name)).constData(), &st), 0);
        // Drops the file type and keeps the permission bits with setuid, setgid and sticky.
        return st.st_mode & 07777;
    }
    ino_t inode(const char* name) const {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(path(name)).constData(), &st), 0);
        return st.st_ino;
    }
    QByteArray read(const char* name) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
};

} // namespace

TEST_F(Files, LinesEndAtCrLfCrOrLfAndTheLastNeedsNoBreak) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    // An empty file has no line, while a lone break makes one empty line. CR LF counts as one
    // break but LF CR as two, so "a\n\rb" has an empty line in the middle. A zero byte ends the
    // text: after "B" the rest of that line and Carl are dropped, and a file that starts with one
    // has no lines. These arrays need an explicit length because a C string would stop at the
    // zero.
    const Case cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"Alice", {"Alice"}},
        {"Alice\r\nBob\r\n", {"Alice", "Bob"}},
        {"Alice\rBob\rCarl", {"Alice", "Bob", "Carl"}},
        {"Alice\nBob\n", {"Alice", "Bob"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {QByteArray("Alice\r\nB\0ob\r\nCarl\r\n", 20), {"Alice", "B"}},
        {QByteArray("\0Alice", 6), {}},
        {"fini\r\n", {"fini"}},
    };
    for (const Case& c : cases) {
        write("f.txt", c.bytes);
        // Shown percent-encoded on failure, since the cases differ by bytes that do not print.
        EXPECT_EQ(StringList::loadFromFile(path("f.txt")), c.lines)
            << c.bytes.toPercentEncoding().toStdString();
    }
}

TEST_F(Files, TextIsWindows1252BothWays) {
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this case
    // tells the two encodings apart.
    write("f.txt", "Ren\xE9\r\n\x80uro\r\n");
    EXPECT_EQ(StringList::loadFromFile(path("f.txt")),
              (QStringList{QStringLiteral("René"), QStringLiteral("€uro")}));
    StringList::saveToFile(path("g.txt"), {QStringLiteral("René"), QStringLiteral("Zoë")});
    EXPECT_EQ(read("g.txt"), QByteArray("Ren\xE9\r\nZo\xEB\r\n"));
    EXPECT_TRUE(StringList::encodable(QStringLiteral("Éloïse €")));
    // Neither this letter nor the characters below exist in Windows-1252, although the rest of
    // this name does: one such character is enough to refuse the text.
    EXPECT_FALSE(StringList::encodable(QStringLiteral("Ŝimon")));
    EXPECT_FALSE(StringList::encodable(QStringLiteral("日本")));
}

TEST_F(Files, EveryLineIsSavedWithCrLfAndAnEmptyListAsZeroBytes) {
    StringList::saveToFile(path("j.txt"), {"Alice", "Bob"});
    EXPECT_EQ(read("j.txt"), QByteArray("Alice\r\nBob\r\n"));
    StringList::saveToFile(path("j.txt"), {});
    // Zero bytes, not a lone break: two bytes of CR LF would load as a list with one empty line.
    EXPECT_EQ(QFileInfo(path("j.txt")).size(), 0);
    EXPECT_TRUE(StringList::loadFromFile(path("j.txt")).isEmpty());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"j.txt"});
}

TEST_F(Files, MissingFileIsAnOpenError) {
    EXPECT_THROW(StringList::loadFromFile(path("absent.txt")), FileOpenError);
}

TEST_F(Files, HugeFilesAndNonRegularFilesAreRefusedWithoutReadingThem) {
    // One byte over the limit is refused and exactly the limit is accepted; that file has no
    // break, so it loads as a single line.
    write("big.txt", QByteArray(StringList::maxFileSize + 1, 'V'));
    EXPECT_THROW(StringList::loadFromFile(path("big.txt")), FileDataError);
    write("limit.txt", QByteArray(StringList::maxFileSize, 'V'));
    EXPECT_EQ(StringList::loadFromFile(path("limit.txt")).size(), 1);
    // Nobody writes to this FIFO, so an ordinary open for reading would block here for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.txt")).constData(), 0600), 0);
    EXPECT_THROW(StringList::loadFromFile(path("fifo.txt")), FileDataError);
    EXPECT_THROW(StringList::loadFromFile(dir.path()), FileDataError);
    // The device reports a size of 0 yet never runs out of bytes, so a check of the size alone
    // would let it through. Loading follows the link and must judge what it leads to.
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.txt")));
    EXPECT_THROW(StringList::loadFromFile(path("zero.txt")), FileDataError);
}

TEST_F(Files, SaveReplacesASymbolicLinkInsteadOfWritingThroughIt) {
    write("target.txt", "keep\r\n");
    // The link is in a folder that can be written, so the save can put a new file under the link's
    // name and leave the target alone.
    ASSERT_TRUE(QFile::link(path("target.txt"), path("AlignoJeu.txt")));
    StringList::saveToFile(path("AlignoJeu.txt"), {"new"});
    EXPECT_EQ(read("target.txt"), QByteArray("keep\r\n"));
    EXPECT_FALSE(QFileInfo(path("AlignoJeu.txt")).isSymLink());
    EXPECT_EQ(read("AlignoJeu.txt"), QByteArray("new\r\n"));
}

TEST_F(Files, SaveThatNeitherTheFolderNorTheFileAllowsFailsAndKeepsTheOldContent) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    write("p.txt", "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path("p.txt")).constData(), 0400), 0);
    // Without write permission on the folder no temporary file can be made or renamed, and 0400
    // closes the file itself. The folder is reopened after the save so that it can be removed at
    // the end.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
    EXPECT_THROW(StringList::saveToFile(path("p.txt"), {"new"}), FileError);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(read("p.txt"), QByteArray("old\r\n"));
}

TEST_F(Files, SaveIntoAFolderThatCannotBeWrittenWritesAWritableFileInPlace) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    // 22 bytes against 5 for the new content: a write in place has to shorten the file, or the old
    // tail would remain.
    write("p.txt", "a longer old content\r\n");
    const ino_t before = inode("p.txt");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
    StringList::saveToFile(path("p.txt"), {"new"});
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(read("p.txt"), QByteArray("new\r\n"));
    // The same inode shows that the existing file was written and not replaced.
    EXPECT_EQ(inode("p.txt"), before);
}

TEST_F(Files, SaveKeepsThePermissionBitsOfTheFileItReplaces) {
    const mode_t mask = ::umask(022);
    // The umask of 022 would turn 0666 into 0644 on creation, so the wider modes survive only if
    // set explicitly. 0444 can be saved over because replacing needs the folder's permission, not
    // the file's. It comes last since write() could not reopen such a file for another round,
    // except as root.
    for (const mode_t mode : {0666u, 0664u, 0644u, 0640u, 0600u, 0444u}) {
        write("p.txt", "old\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(path("p.txt")).constData(), mode), 0);
        StringList::saveToFile(path("p.txt"), {"new"});
        EXPECT_EQ(permissions("p.txt"), mode) << std::oct << mode;
        EXPECT_EQ(read("p.txt"), QByteArray("new\r\n"));
    }
    ::umask(mask);
}

// Whatever the umask of the account that makes it, a new file is as writable as its folder.
TEST_F(Files, ANewFileGetsTheReadAndWriteBitsOfItsFolder) {
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const mode_t folderMode : {0700u, 0755u, 0775u, 0777u, 01777u})
        for (const mode_t umask : {022u, 002u, 077u, 0u}) {
            ASSERT_EQ(::chmod(folder.constData(), folderMode), 0);
            const mode_t mask = ::umask(umask);
            StringList::saveToFile(path("n.txt"), {"x"});
            ::umask(mask);
            // The umask plays no part in the expected mode: a folder of 0755 gives 0644, 0775
            // gives 0664, and 01777 gives 0666, the sticky and search bits being masked out.
            EXPECT_EQ(permissions("n.txt"), folderMode & 0666u) << std::oct << folderMode << " " << umask;
            // Removed so that the next round creates a file again; an existing one would keep its
            // own mode and hide the rule.
            ASSERT_TRUE(QFile::remove(path("n.txt")));
        }
    ::chmod(folder.constData(), 0700);
}

TEST_F(Files, SaveIntoAMissingFolderFails) {
    EXPECT_THROW(StringList::saveToFile(dir.filePath("nowhere/p.txt"), {"x"}), FileError);
}

namespace {

// What a save says when it fails: the reason, after the file's name.
std::string saveFailure(const QString& path, const QStringList& lines = {"x"}) {
    try {
        StringList::saveToFile(path, lines);
    } catch (const FileError& e) {
        return e.what();
    }
    // Returned in place of a reason, so that a save that wrongly succeeds shows up as a readable
    // mismatch.
    return "saved";
}

} // namespace

// On an English system too: the reasons a player meets most are told in French.
TEST_F(Files, CommonReasonsOfAFailedSaveAreInFrench) {
    // A folder takes the name of the file to save, which gives the "est un dossier" reason below.
    ASSERT_TRUE(QDir(dir.path()).mkdir("p.txt"));
    EXPECT_EQ(saveFailure(path("p.txt")),
              "Impossible d'enregistrer le fichier « " + path("p.txt").toStdString() + " » : est un dossier");
    EXPECT_EQ(saveFailure(dir.filePath("nowhere/p.txt")), "Impossible d'enregistrer le fichier « " +
                                                              dir.filePath("nowhere/p.txt").toStdString() +
                                                              " » : fichier ou dossier introuvable");
}

TEST(SystemReason, CommonReasonsAreOurOwnFrenchAndTheRestTheSystemsText) {
    struct Case {
        int error;
        const char* reason;
    };
    const Case cases[] = {
        {ENOSPC, "plus de place sur le disque"},
        {EDQUOT, "quota de disque dépassé"},
        {EROFS, "système de fichiers en lecture seule"},
        {EACCES, "permission refusée"},
        {EPERM, "opération non permise"},
        {ENOENT, "fichier ou dossier introuvable"},
        {EIO, "erreur d'entrée/sortie"},
        {EFBIG, "fichier trop volumineux"},
        {ETIMEDOUT, "délai d'attente dépassé"},
        {EMFILE, "trop de fichiers ouverts"},
        {ENFILE, "trop de fichiers ouverts"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(systemReason(c.error), QString::fromUtf8(c.reason)) << c.error;
    // An error outside the table falls back on strerror, whose text follows the current locale.
    EXPECT_EQ(systemReason(EXDEV), QString::fromLocal8Bit(std::strerror(EXDEV)));
}

TEST_F(Files, OtherReasonsOfAFailedSaveAreTheSystemsInTheUsersLanguage) {
    // The application object takes the locale from LANG at start; a French one of our own here,
    // built where this test can write.
    QTemporaryDir locales;
    const QString french = QStringLiteral("fr_FR.UTF-8");
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"), {"-i", "fr_FR", "-f", "UTF-8", locales.filePath(french)});
    // The exit code is not consulted; what decides is whether the locale's folder was made.
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
        !QDir(locales.filePath(french)).exists())
        GTEST_SKIP() << "no French locale can be built here (localedef and Debian's locales package)";
    // Copied into a string because a later setlocale call may overwrite the text that the pointer
    // refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The C library looks in LOCPATH when a locale is set, so this must precede the setlocale
    // call. LANGUAGE is cleared because it would take precedence over the locale in choosing the
    // language of messages.
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    qunsetenv("LANGUAGE");
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr);
    // A folder reached through a loop of symbolic links: ELOOP, a reason we do not word ourselves.
    ASSERT_TRUE(QFile::link(path("loop"), path("loop")));
    const std::string what = saveFailure(dir.filePath("loop/p.txt"));
    // Taken while the French locale is in force, then compared after it has been put back: the
    // same error must now read differently, or the test would have proved nothing about language.
    const QString system = QString::fromLocal8Bit(std::strerror(ELOOP));
    std::setlocale(LC_ALL, before.c_str());
    qunsetenv("LOCPATH");
    EXPECT_EQ(what, "Impossible d'enregistrer le fichier « " + dir.filePath("loop/p.txt").toStdString() +
                        " » : " + system.toStdString());
    EXPECT_NE(system, QString::fromLocal8Bit(std::strerror(ELOOP))) << "the system's text is not French";
}

// A full disk has no room for the temporary copy: a content no longer than the file's is written
// in place, as a leave writes the players file; a longer one fails and leaves the file whole.
TEST(FullDisk, ShorterContentIsWrittenInPlaceAndLongerFailsLeavingTheFileWhole) {
    test::SmallDisk disk;
    if (!disk.mounted) GTEST_SKIP() << "a small file system cannot be mounted here (root only)";
    const QString players = disk.path("Alignoconnectes.txt");
    // Saved before the disk is filled, so the file already owns its space: 12 bytes for Alice and
    // Bob with their breaks.
    StringList::saveToFile(players, {"Alice", "Bob"});
    ASSERT_TRUE(disk.fill());
    const std::string noRoom =
        "Impossible d'enregistrer le fichier « " + players.toStdString() + " » : plus de place sur le disque";
    // With Carl the content is 18 bytes, more than the 12 the file has. The refusal has to come
    // before the old content is touched, which the load below confirms.
    EXPECT_EQ(saveFailure(players, {"Alice", "Bob", "Carl"}), noRoom);
    EXPECT_EQ(StringList::loadFromFile(players), (QStringList{"Alice", "Bob"}));
    // 5 bytes fit within the old 12, and the empty list that follows needs none, so both go in
    // place without asking the disk for room.
    StringList::saveToFile(players, {"Bob"});
    EXPECT_EQ(StringList::loadFromFile(players), QStringList{"Bob"});
    StringList::saveToFile(players, {});
    EXPECT_EQ(QFileInfo(players).size(), 0);
    // No temporary copy is left behind to take what room there is.
    EXPECT_EQ(QDir(disk.dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Alignoconnectes.txt", "plein"}));
}

// What single-station play remembers between runs, in a settings file of the test's own.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/preferences.h"
#include "support/small_disk.h"
#include "support/wait.h"
#include "support/window.h"
#include "window/application.h"
#include "window/pictures.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Gives a test its own folder and settings file, and a window that can be closed and opened again
// on that file. The members' order counts: the file's path is built from dir, and the window,
// declared last, is destroyed first, while its folder still exists.
struct Settings : ::testing::Test {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("aligno.ini"));
    std::unique_ptr<Window> window;

    // Needs a run() beforehand, since there is no window until then. The reference belongs to the
    // current window, so it has to be asked for again after the next run().
    Ui& p() { return window->ui; }
    Window& w() { return *window; }
    // A new run of the program, on the same settings file.
    void run() {
        // The old window goes before the new one is built. With the assignment below alone, the
        // new window would read the file while the old one was still alive.
        window.reset();
        WindowOptions options = testOptions(dir.path());
        // Play in the settings file depends on this path: a window opened without it saves
        // nothing, as a test below checks.
        options.reglages = file;
        window = std::make_unique<Window>(options);
    }
    void choosePseudos(const QString& verts, const QString& rouges) {
        // The two boxes ask for green's pseudo first, then red's, and the answers have to be
        // waiting when the menu is clicked.
        w().dialogs->typeText(verts);
        w().dialogs->typeText(rouges);
        w().clickMenu(p().menpseudos);
    }
    void write(const QByteArray& bytes) {
        QFile f(file);
        // WriteOnly truncates, so the file holds exactly these bytes; closing it when f goes out
        // of scope flushes them before a window reads them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes() {
        QFile f(file);
        // A file that cannot be opened reads as empty, the same as one with no content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void expectDefaults() {
        EXPECT_EQ(p().pseudoV->text(), "");
        EXPECT_EQ(p().pseudoR->text(), "");
        EXPECT_TRUE(p().mendeuxjoueurs->isChecked());
        EXPECT_FALSE(p().menanalyse->isChecked());
        EXPECT_FALSE(p().mencontrastes->isChecked());
    }
};

} // namespace

TEST_F(Settings, ChoicesOfSingleStationPlaySurviveARestart) {
    run();
    expectDefaults();
    choosePseudos(QStringLiteral("Alice"), QStringLiteral("Bob"));
    w().clickMenu(p().menanalyse);
    w().clickMenu(p().mencontrastes);
    ASSERT_TRUE(p().mensons->isChecked());
    // Sound starts switched on, so it is the choice whose saved value has to be "off" for the
    // restart to prove anything.
    w().clickMenu(p().mensons);
    run();
    EXPECT_FALSE(p().mensons->isChecked());
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    EXPECT_EQ(p().pseudoR->text(), "Bob");
    EXPECT_EQ(p().Paneljeton->caption(), QStringLiteral("              Alice  COMMENCE"));
    EXPECT_TRUE(p().mendeuxjoueurs->isChecked());
    EXPECT_TRUE(p().menanalyse->isChecked());
    EXPECT_TRUE(p().game.analysisShown());
    EXPECT_TRUE(p().mencontrastes->isChecked());

    w().clickMenu(p().menordinateur[1]);
    // Switches the analysis off by its key instead of its menu: a choice made that way has to be
    // saved too.
    QTest::keyClick(&p().window, Qt::Key_A);
    run();
    EXPECT_TRUE(p().menordinateur[1]->isChecked());
    EXPECT_EQ(p().game.adversaire(), Adversaire::moyen);
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    EXPECT_EQ(p().pseudoR->text(), "Ordinateur");
    EXPECT_FALSE(p().game.analysisShown());
}

TEST_F(Settings, TheRedPlayersNameOutlivesTheComputersLevels) {
    run();
    choosePseudos(QStringLiteral("Alice"), QStringLiteral("Éloïse"));
    w().clickMenu(p().menordinateur[0]);
    // Looks into the file itself: red's label reads "Ordinateur" at this point, yet what is saved
    // has to be the player's own name, accents included.
    EXPECT_TRUE(QString::fromUtf8(bytes()).contains(QStringLiteral("pseudoRouges=Éloïse")));
    run();
    EXPECT_EQ(p().pseudoR->text(), "Ordinateur");
    // The name comes back after a restart made while the computer was playing red, so it can only
    // have come from the file.
    w().clickMenu(p().mendeuxjoueurs);
    EXPECT_EQ(p().pseudoR->text(), QStringLiteral("Éloïse"));
    run();
    EXPECT_EQ(p().pseudoR->text(), QStringLiteral("Éloïse"));
    EXPECT_FALSE(bytes().contains("Ordinateur"));
}

TEST_F(Settings, NeitherScoresNorNetworkPlayAreRemembered) {
    run();
    choosePseudos(QStringLiteral("Alice"), QStringLiteral("Bob"));
    w().clickMenu(p().mengo);
    // Green's four tokens in column 1 win at the seventh move, which gives a score of 1 that the
    // next run must not show.
    play(w(), "1212121");
    ASSERT_EQ(p().scoreV->text(), "1");
    w().dialogs->typeText(QStringLiteral("Réseau"));
    w().clickMenu(p().menreseau);
    ASSERT_TRUE(p().isNetwork());
    EXPECT_FALSE(bytes().contains("1212121"));
    // The network pseudo is kept only as the one the next RESEAU offers.
    const QString saved = QString::fromUtf8(bytes());
    // Once in the whole file: were the network pseudo also saved as green's, it would be counted
    // twice and the next run would lose "Alice".
    EXPECT_EQ(saved.count(QStringLiteral("Réseau")), 1) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("[reseau]\npseudo=Réseau\n"))) << saved.toStdString();
    run();
    EXPECT_EQ(p().scoreV->text(), "0");
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    // The window was closed in network mode, but the next run opens in single-station play.
    EXPECT_TRUE(p().isSingleStation());
}

// However a choice ends, cancelled half way or undone by the program, the file says what the
// window shows, and the next run shows it again.
TEST_F(Settings, ACancelledChoiceLeavesTheFileAsTheWindowShowsIt) {
    struct Case {
        const char* name;
        // Gets the fixture as an argument, so that one table of steps can work on the window that
        // run() opens for the case.
        std::function<void(Settings&)> choose;
    };
    const Case cases[] = {
        {"network chosen after débutant, its pseudo box cancelled",
         [](Settings& t) {
             t.w().clickMenu(t.p().menordinateur[0]);
             t.w().dialogs->cancelInput();
             t.w().clickMenu(t.p().menreseau);
         }},
        {"network chosen with the analysis shown, its pseudo box cancelled",
         [](Settings& t) {
             t.w().clickMenu(t.p().menordinateur[2]);
             t.w().clickMenu(t.p().menanalyse);
             t.w().dialogs->cancelInput();
             t.w().clickMenu(t.p().menreseau);
         }},
        {"the pseudos' second box cancelled",
         [](Settings& t) {
             t.w().dialogs->typeText(QStringLiteral("Carole"));
             t.w().dialogs->cancelInput();
             t.w().clickMenu(t.p().menpseudos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("[monoposte]\npseudoVerts=Alice\npseudoRouges=Bob\n");
        run();
        c.choose(*this);
        ASSERT_TRUE(p().isSingleStation());
        // Copied from the window before it is closed, in the order green's pseudo, red's, level,
        // analysis. The three empty values stand for what this test does not compare.
        const Preferences shown{p().pseudoV->text(),
                                p().pseudoR->text(),
                                static_cast<int>(p().game.adversaire()),
                                p().menanalyse->isChecked(),
                                std::nullopt,
                                std::nullopt,
                                std::nullopt};
        // Reads the file back in a form that can be compared with the window: the settings left
        // out above are cleared, and a missing level or analysis is given its default. A file with
        // nothing but the two pseudos thus reads as level 0 with the analysis off.
        const auto inFile = [&] {
            Preferences f = loadPreferences(file);
            f.jetonsContrastes = f.sons = std::nullopt;
            f.statistiques = std::nullopt;
            f.taille = std::nullopt;
            if (!f.niveau) f.niveau = 0;
            if (!f.analyse) f.analyse = false;
            return f;
        };
        // Polls for up to five seconds, so the save need not be finished when the click returns.
        EXPECT_TRUE(waitUntil([&] { return inFile() == shown; }, 5000))
            << QString::fromUtf8(bytes()).toStdString();
        // The other half of the promise: a fresh window has to show the same four values as the
        // one that was just left.
        run();
        EXPECT_EQ(p().pseudoV->text(), *shown.pseudoVerts);
        EXPECT_EQ(p().pseudoR->text(), *shown.pseudoRouges);
        EXPECT_EQ(static_cast<int>(p().game.adversaire()), *shown.niveau);
        EXPECT_EQ(p().menanalyse->isChecked(), *shown.analyse);
    }
}

TEST_F(Settings, WithoutASettingsFileNothingIsWritten) {
    // Built from the folder alone, with no settings path, unlike the windows that run() opens.
    Window plain{dir.path()};
    plain.dialogs->typeText(QStringLiteral("Alice"));
    plain.dialogs->typeText(QStringLiteral("Bob"));
    plain.clickMenu(plain.ui.menpseudos);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// One unusable settings file: a name for the failure trace and the exact bytes to write.
struct Damaged {
    const char* name;
    QByteArray content;
};

// Settings text whose values are each of the wrong type or out of range, or of another program.
const Damaged damaged[] = {
    {"another program's", "[General]\nwindowGeometry=@ByteArray(\\x1\\xd9\\xd0\\xcb)\ntheme=dark\n"},
    {"wrong types", "[monoposte]\npseudoVerts=a, b\npseudoRouges=@Variant(\\0\\0\\0\\x7f)\nadversaire=3\n"
                    "[options]\nanalyse=1\njetonsContrastes=oui\n"},
    {"out of range", "[monoposte]\npseudoVerts=Onze lettres!\npseudoRouges=\"A\\tB\"\nadversaire=imbattable\n"
                     "[options]\nanalyse=truest\njetonsContrastes=\n"},
};

TEST_F(Settings, ADamagedOrForeignFileIsIgnored) {
    for (const Damaged& d : damaged) {
        SCOPED_TRACE(d.name);
        write(d.content);
        run();
        // Values are not coerced: "adversaire=3" is no level's name, "analyse=1" is not "true",
        // and "Onze lettres!" has 13 characters where a pseudo may have ten.
        expectDefaults();
        // And the choices made then are remembered all the same.
        choosePseudos(QStringLiteral("Alice"), QStringLiteral("Bob"));
        run();
        EXPECT_EQ(p().pseudoV->text(), "Alice");
        // The window is closed before its file is removed, so that nothing it still saves can turn
        // up in the next case.
        window.reset();
        QFile::remove(file);
    }
}

namespace {

// The seed is given by the caller, so the same bytes come back at every run and a failure can be
// repeated.
QByteArray randomBytes(int size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Not settings text: neither read nor written over with our keys.
const Damaged notSettingsText[] = {
    {"binary", QByteArray("\x00\xff\xfe[\x01\x02=\x03\n\x7f", 10)},
    {"3,000 random bytes", randomBytes(3000, 32)},
    {"unbalanced sections", "[monoposte\npseudoVerts=Alice\n[[options]]]\nanalyse=true\n"},
    {"Latin-1 text", "[monoposte]\npseudoVerts=\xc9lo\xefse\n"},
    {"a line that is no key", "[monoposte]\npseudoVerts=Alice\nrm -rf ~\n"},
};

// The window as the program opens it, its boxes answered by `said`: the settings file is judged
// before the window can be driven.
void openAndClose(const WindowOptions& options, std::unique_ptr<ScriptedDialogs> said,
                  const std::function<void(ScriptedDialogs&)>& shown) {
    // Taken before the move below: said is empty afterwards, while the object it pointed to lives
    // on in the window.
    ScriptedDialogs& boxes = *said;
    Tpal pal(options, std::move(said));
    pal.show();
    shown(boxes);
    // Stops the partner while the window still exists; pal is destroyed on leaving this function.
    pal.partner().stop();
}

} // namespace

TEST_F(Settings, AFileThatIsNotSettingsTextIsKeptAsideSaidOnceAndAFreshOneWritten) {
    for (const Damaged& d : notSettingsText) {
        SCOPED_TRACE(d.name);
        write(d.content);
        WindowOptions options = testOptions(dir.path());
        options.reglages = file;
        auto said = std::make_unique<ScriptedDialogs>();
        // Queued before the window is built, since the message about the file can open before the
        // test has its hands on the window.
        said->acknowledge();
        openAndClose(options, std::move(said), [&](ScriptedDialogs& boxes) {
            ASSERT_TRUE(waitUntil([&] { return !boxes.messages().empty(); }));
            // Time for a second box to appear, so that the count of one below means "said once"
            // and not "said once so far".
            QTest::qWait(50);
            ASSERT_EQ(boxes.messages().size(), 1u);
            const QString message = boxes.messages().front();
            EXPECT_TRUE(message.startsWith(QStringLiteral("Le fichier de réglages « ") + file))
                << message.toStdString();
            EXPECT_TRUE(message.contains(file + QStringLiteral(".illisible"))) << message.toStdString();
        });
        QFile aside(file + QStringLiteral(".illisible"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        // Compared byte for byte: the file set aside is the user's own content, not a decoded and
        // rewritten copy.
        EXPECT_EQ(aside.readAll(), d.content);
        aside.close();
        EXPECT_FALSE(bytes().contains(d.content));
        run();
        expectDefaults();
        choosePseudos(QStringLiteral("Alice"), QStringLiteral("Bob"));
        // The second run finds no unreadable file in its place, so it has nothing to say.
        EXPECT_TRUE(w().dialogs->messages().empty());
        const QByteArray fresh = bytes();
        EXPECT_TRUE(fresh.startsWith("[monoposte]\n") && fresh.contains("\npseudoVerts=Alice\n"))
            << fresh.toStdString();
        // These three bytes are U+FFFD in UTF-8. Finding them would mean that undecodable content
        // had been read as text and saved again.
        EXPECT_FALSE(fresh.contains("\xef\xbf\xbd")) << "a replacement character in " << fresh.toStdString();
        EXPECT_FALSE(fresh.contains(d.content));
        run();
        EXPECT_EQ(p().pseudoV->text(), "Alice");
        window.reset();
        QFile::remove(file);
        // Removed as well, because a name already taken makes the next file go to another one, and
        // the cases expect plain ".illisible".
        QFile::remove(file + QStringLiteral(".illisible"));
    }
}

TEST_F(Settings, AFileKeptAsideEarlierIsNeverReplacedByTheNextOne) {
    const QString first = file + QStringLiteral(".illisible");
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept before");
    }
    // A seed other than that of the table above, so this is a different unreadable file from the
    // one set aside there.
    const QByteArray garbage = randomBytes(3000, 33);
    write(garbage);
    WindowOptions options = testOptions(dir.path());
    options.reglages = file;
    auto said = std::make_unique<ScriptedDialogs>();
    said->acknowledge();
    openAndClose(options, std::move(said), [&](ScriptedDialogs& boxes) {
        ASSERT_TRUE(waitUntil([&] { return !boxes.messages().empty(); }));
        // With ".illisible" taken, the new file goes to ".illisible-2", and the message has to
        // give that name so the user can find it.
        EXPECT_TRUE(boxes.messages().front().contains(first + QStringLiteral("-2")));
    });
    QFile kept(first), second(first + QStringLiteral("-2"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept before");
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), garbage);
}

// The program finds its settings file where it always has, without opening it to learn its name.
TEST_F(Settings, TheSettingsFileIsWhereQSettingsHasAlwaysKeptIt) {
    EXPECT_EQ(preferencesFile(QStringLiteral("aligno"), QStringLiteral("aligno")),
              QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("aligno"),
                        QStringLiteral("aligno"))
                  .fileName());
    // The program's own options have to carry that same path; the other tests replace it with a
    // file in their folder.
    EXPECT_EQ(programOptions().reglages, preferencesFile(QStringLiteral("aligno"), QStringLiteral("aligno")));
}

TEST_F(Settings, GoodValuesBesideDamagedOnesAreKept) {
    // Values are judged one by one: red's pseudo is too long and "peut-etre" is no truth value,
    // but Alice, the level and the contrast beside them still count.
    write("[monoposte]\npseudoVerts=Alice\npseudoRouges=Onze lettres!\nadversaire=fort\n"
          "[options]\nanalyse=peut-etre\njetonsContrastes=true\n");
    run();
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    EXPECT_TRUE(p().menordinateur[2]->isChecked());
    // Shown because the level "fort" was accepted and the computer plays red, not because of the
    // pseudo that was refused.
    EXPECT_EQ(p().pseudoR->text(), "Ordinateur");
    EXPECT_FALSE(p().menanalyse->isChecked());
    EXPECT_TRUE(p().mencontrastes->isChecked());
}

namespace {

// What the file system says of a settings path and of what it points to: equal before and after
// means nothing was replaced, written or grown.
struct Print {
    // lstat() describes the path itself and stat() what it leads to. For a plain file the two
    // agree; for a link both are needed, to tell a replaced link from a changed target.
    struct stat link {};
    struct stat target {};
    bool operator==(const Print& o) const {
        const auto same = [](const struct stat& a, const struct stat& b) {
            // A file renamed over the path has another inode even with equal content; a write in
            // place shows in the size or in the time, compared down to the nanosecond.
            return a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_rdev == b.st_rdev &&
                   a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
                   a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
        };
        return same(link, o.link) && same(target, o.target);
    }
};

Print print(const QString& file) {
    Print p;
    const QByteArray path = QFile::encodeName(file);
    ::lstat(path.constData(), &p.link);
    ::stat(path.constData(), &p.target);
    return p;
}

// One thing that may sit under the settings file's name without being a settings file, with the
// function that puts it there.
struct Foreign {
    const char* name;
    // Puts the thing under the settings file's name; false when this machine cannot.
    std::function<bool(const QString& file, const QString& dir)> make;
};

// A device node of the test's own: were it replaced, no device of the machine would be.
bool deviceLink(const QString& file, const QString& dir) {
    const QByteArray node = QFile::encodeName(dir + QStringLiteral("/periph"));
    if (::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        // Not root: /dev/null cannot be replaced by this account anyway.
        return ::symlink("/dev/null", QFile::encodeName(file).constData()) == 0;
    }
    // Either way the settings path is a link, so a save that replaced the path would show in the
    // link and one that wrote through it would go to the device.
    return ::symlink(node.constData(), QFile::encodeName(file).constData()) == 0;
}

const Foreign foreign[] = {
    {"a FIFO", [](const QString& file,
                  const QString&) { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; }},
    {"a link to a device", deviceLink},
    {"a 50 MB file",
     [](const QString& file, const QString&) {
         // Starts as valid settings, so that a program reading it despite its size would show
         // "Geant" and fail the check for defaults. resize() then extends it to 50 × 1024 × 1024
         // bytes.
         QFile f(file);
         if (!f.open(QIODevice::WriteOnly)) return false;
         f.write("[monoposte]\npseudoVerts=Geant\n");
         return f.resize(50 * 1024 * 1024);
     }},
    {"a folder", [](const QString& file, const QString&) { return QDir().mkdir(file); }},
};

} // namespace

TEST_F(Settings, ASettingsFileThatIsNotOursIsNeitherReadNorReplaced) {
    for (const Foreign& f : foreign) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.make(file, dir.path()));
        const Print before = print(file);
        // Checks the setup: a character device has to be behind the path in the link's case and in
        // no other.
        ASSERT_TRUE(S_ISCHR(before.target.st_mode) == (std::string(f.name) == "a link to a device"));
        // For the FIFO this also shows that the file is not simply opened for reading, which would
        // block with no writer at the other end.
        run();
        expectDefaults();
        // Choices are made so that there is something to save. They hold for this window, without
        // a message, and the next run starts from the defaults again.
        choosePseudos(QStringLiteral("Alice"), QStringLiteral("Bob"));
        w().clickMenu(p().mencontrastes);
        EXPECT_TRUE(w().dialogs->messages().empty());
        run();
        expectDefaults();
        EXPECT_TRUE(print(file) == before);
        window.reset();
        // The first call clears the folder case, the second the others; with the link gone, the
        // device node can go too.
        QDir(file).removeRecursively();
        QFile::remove(file);
        QFile::remove(dir.filePath(QStringLiteral("periph")));
    }
}

TEST_F(Settings, ALinkToASettingsFileElsewhereStaysALinkAndItsTargetIsSaved) {
    QDir(dir.path()).mkdir(QStringLiteral("mes-reglages"));
    const QString target = dir.filePath(QStringLiteral("mes-reglages/aligno.ini"));
    {
        QFile t(target);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        // The group [autre] belongs to no setting of the program. It is there to show that a save
        // keeps what it does not know.
        t.write("[monoposte]\npseudoVerts=Alice\n[autre]\ncle=gardee\n");
        // Narrowed to the owner, so that a save which created a new file with default permissions
        // would be noticed below.
        t.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    ASSERT_TRUE(QFile::link(target, file));
    run();
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    choosePseudos(QStringLiteral("Carole"), QStringLiteral("Bob"));
    EXPECT_TRUE(w().dialogs->messages().empty());
    // Saving by renaming a new file over the path would have left a plain file here and the target
    // out of date.
    EXPECT_EQ(QFileInfo(file).symLinkTarget(), target);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // 0600 is the owner's read and write, as set above: the save has to keep the target's mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QByteArray saved = t.readAll();
    EXPECT_TRUE(saved.contains("pseudoVerts=Carole"));
    EXPECT_TRUE(saved.contains("cle=gardee"));
    // Nothing of the save is left beside the link or the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("mes-reglages")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .size(),
              1);
    run();
    EXPECT_EQ(p().pseudoV->text(), "Carole");
}

TEST_F(Settings, ASaveThatFailsIsSaidOnceWithItsReason) {
    SmallDisk disk;
    if (!disk.mounted)
        GTEST_SKIP() << "a read-only file system needs a tmpfs mounted, which only root may do";
    // Moves the settings to the small disk before the first run(). The content is written while
    // the disk still accepts it and made read-only afterwards.
    file = disk.path("aligno.ini");
    write("[monoposte]\npseudoVerts=Alice\n");
    ASSERT_TRUE(disk.makeReadOnly());
    run();
    // A read-only disk does not prevent reading, so the saved pseudo is there and only saving can
    // fail.
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    const Print before = print(file);
    w().dialogs->typeText(QStringLiteral("Carole"));
    w().dialogs->typeText(QStringLiteral("Bob"));
    // One acknowledgement for the three changes that follow, placed after the two pseudos because
    // the message comes once they have been given.
    w().dialogs->acknowledge();
    w().clickMenu(p().menpseudos);
    w().clickMenu(p().mencontrastes);
    choosePseudos(QStringLiteral("Denise"), QStringLiteral("Bob"));
    // The contrast and the second pair of pseudos could not be saved either, yet the box has not
    // come back for them.
    ASSERT_EQ(w().dialogs->messages().size(), 1u);
    const QString said = w().dialogs->messages().front();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Les réglages ne peuvent pas être enregistrés")))
        << said.toStdString();
    // The system's own wording of the error, in French, so that the user learns why and not merely
    // that it failed.
    EXPECT_TRUE(said.contains(QStringLiteral("système de fichiers en lecture seule"))) << said.toStdString();
    EXPECT_TRUE(print(file) == before);
    // disk is local to this test and goes before the fixture's members do, so the window using a
    // file on it is closed here first.
    window.reset();
    ASSERT_TRUE(disk.makeWritable());
}

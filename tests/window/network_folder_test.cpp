// The folder network play shares: the program's own, or one the person chose, remembered in the
// settings for the program's folder it was chosen from.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/shared_folder.h"
#include "support/small_disk.h"
#include "support/two_windows.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Two program folders and one settings file: dir, from SharedFolder, is where the partner plays,
// programme is where the copy under test starts. Windows built one after another from optionsFrom
// stand for successive runs of the same person, as what one writes in the settings the next one
// reads.
struct ChosenFolder : ::testing::Test, SharedFolder {
    // The other copy's own folder, its settings, and the copy started from it.
    QTemporaryDir programme;
    QTemporaryDir config;
    // Built from config, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    QString reglages = config.filePath(QStringLiteral("aligno.ini"));

    WindowOptions optionsFrom(const QString& folder) const {
        WindowOptions options = testOptions(folder);
        options.reglages = reglages;
        return options;
    }
    static QAction* item(Window& w) { return w.pal->findChild<QAction*>(QStringLiteral("mendossierreseau")); }
    // Through OPTIONS, as a person does.
    static void choose(Window& w, const QString& folder) {
        // The answer is given before the click, because the click itself opens the dialog that
        // takes it. A failed ASSERT_TRUE here leaves only this function, so the calling test goes
        // on.
        w.dialogs->chooseFolder(folder);
        ASSERT_TRUE(item(w));
        w.clickMenu(item(w));
    }
    static bool holds(const QString& folder, const char* name) {
        return QFile::exists(QDir(folder).filePath(name));
    }
};

// Each copy drops in turn; both see every move, and the game ends on both.
void playWholeGame(Window& green, Window& red) {
    // Green plays column 1 on the even turns and red column 2 on the odd ones: at i = 6 green's
    // fourth piece lands on its three others and ends the game, while red has only three.
    const std::string columns = "1212121";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Window& mover = i % 2 == 0 ? green : red;
        Window& other = i % 2 == 0 ? red : green;
        ASSERT_TRUE(waitUntil([&] { return mover.offers(); })) << "move " << i;
        // Counted before the drop: read afterwards, the count could already include the move, and
        // the wait for one more would never end well.
        const auto before = nbcoups(other.ui.state);
        ASSERT_TRUE(mover.dropIn(columns[i] - '0')) << "move " << i;
        ASSERT_TRUE(waitUntil([&] { return nbcoups(other.ui.state) == before + 1; })) << "move " << i;
        EXPECT_EQ(green.board(), red.board());
    }
    // The last move is green's, so red is the one that learns of the end through the folder; once
    // it has, green's own state can be checked without waiting.
    EXPECT_TRUE(waitUntil([&] { return red.ui.state.etat == Phase::gameOver; }));
    EXPECT_EQ(green.ui.state.etat, Phase::gameOver);
}

} // namespace

TEST_F(ChosenFolder, ACopyWhoseChosenFolderIsAnotherCopysFolderPlaysAWholeGameWithIt) {
    Window green(dir.path());
    green.pal->move(0, 0);
    auto red = std::make_unique<Window>(optionsFrom(programme.path()), QPoint(420, 0));
    choose(*red, dir.path());
    ASSERT_EQ(red->dialogs->shown().back().kind, ScriptedDialogs::Kind::folder);
    // Opened at the folder in use: the program's own until then.
    EXPECT_EQ(red->dialogs->shown().back().defaut, programme.path());
    ASSERT_TRUE(pairUp(green, *red));
    playWholeGame(green, *red);
    EXPECT_TRUE(holds(dir.path(), "AlignoJeu.txt"));
    EXPECT_TRUE(holds(dir.path(), "Alignoconnectes.txt"));
    // Checked after a whole game, so that a file written in the program's own folder at the
    // pairing, during the moves or at the end would show.
    EXPECT_TRUE(QDir(programme.path()).isEmpty())
        << QDir(programme.path()).entryList().join(u' ').toStdString();
}

TEST_F(ChosenFolder, TheChosenFolderIsRememberedForTheNextRun) {
    {
        Window red(optionsFrom(programme.path()));
        choose(red, dir.path());
    }
    // The first window is gone with its block, so the folder can only come from the settings file;
    // nothing is chosen here.
    Window again(optionsFrom(programme.path()));
    again.dialogs->typeText(QStringLiteral("Carole"));
    again.clickMenu(again.ui.menreseau);
    EXPECT_TRUE(waitUntil([&] { return bytes("Alignoconnectes.txt").startsWith("Carole"); }))
        << bytes("Alignoconnectes.txt").toStdString();
    EXPECT_TRUE(QDir(programme.path()).isEmpty());
}

TEST_F(ChosenFolder, ACopyStartedFromAnotherFolderPlaysInItsOwnFolderAsEver) {
    {
        Window red(optionsFrom(programme.path()));
        choose(red, dir.path());
    }
    QTemporaryDir ailleurs;
    // Same settings file, another starting folder: the choice made from programme must not apply
    // here.
    Window copy(optionsFrom(ailleurs.path()));
    copy.dialogs->typeText(QStringLiteral("Carole"));
    copy.clickMenu(copy.ui.menreseau);
    EXPECT_TRUE(waitUntil([&] { return holds(ailleurs.path(), "Alignoconnectes.txt"); }));
    // Looked at only once the players file exists in ailleurs, since before that its absence from
    // dir would prove nothing.
    EXPECT_FALSE(holds(dir.path(), "Alignoconnectes.txt"));
}

TEST_F(ChosenFolder, ChoosingTheProgramsOwnFolderAgainForgetsTheChoice) {
    {
        Window red(optionsFrom(programme.path()));
        choose(red, dir.path());
        choose(red, programme.path());
        // The second dialog opened at the folder then in use, dir, although programme was picked
        // in it.
        EXPECT_EQ(red.dialogs->shown().back().defaut, dir.path());
    }
    Window red(optionsFrom(programme.path()));
    red.dialogs->typeText(QStringLiteral("Carole"));
    red.clickMenu(red.ui.menreseau);
    EXPECT_TRUE(waitUntil([&] { return holds(programme.path(), "Alignoconnectes.txt"); }));
    EXPECT_FALSE(holds(dir.path(), "Alignoconnectes.txt"));
}

TEST_F(ChosenFolder, AProgramFolderThatCannotBeWrittenOffersAFolderAtReseau) {
    SmallDisk disk;
    // The mount is tested first, so a disk that was not mounted is never asked to turn read-only.
    if (!disk.mounted || !disk.makeReadOnly())
        GTEST_SKIP() << "a read-only file system needs a tmpfs mounted, which only root may do";
    {
        // "Non": single-station play goes on, and nothing more is asked.
        Window w(optionsFrom(disk.dir.path()));
        w.dialogs->answerNo();
        w.clickMenu(w.ui.menreseau);
        // One box in all: after the refusal neither the folder dialog nor the prompt for a pseudo
        // follows.
        ASSERT_EQ(w.dialogs->shown().size(), 1u);
        EXPECT_EQ(w.dialogs->shown().front().kind, ScriptedDialogs::Kind::confirmation);
        EXPECT_TRUE(w.dialogs->shown().front().text.contains(disk.dir.path()));
        EXPECT_TRUE(w.ui.menmonoposte->isChecked());
        EXPECT_TRUE(w.ui.game.isSingleStation());
    }
    {
        // "Oui" opens the folder dialog; the folder chosen is played in at once.
        Window w(optionsFrom(disk.dir.path()));
        // One click on RESEAU uses up three answers: yes to the question, the folder, then the
        // pseudo.
        w.dialogs->answerYes();
        w.dialogs->chooseFolder(dir.path());
        w.dialogs->typeText(QStringLiteral("Alice"));
        w.clickMenu(w.ui.menreseau);
        EXPECT_TRUE(waitUntil([&] { return bytes("Alignoconnectes.txt").startsWith("Alice"); }));
        EXPECT_TRUE(w.ui.game.isNetwork());
    }
    // And remembered: no question the next time.
    QFile::remove(file("Alignoconnectes.txt"));
    // Still started from the read-only disk. The players file was removed just before, so a line
    // for Alice can only be this window's.
    Window w(optionsFrom(disk.dir.path()));
    w.dialogs->typeText(QStringLiteral("Alice"));
    w.clickMenu(w.ui.menreseau);
    EXPECT_TRUE(waitUntil([&] { return bytes("Alignoconnectes.txt").startsWith("Alice"); }));
    // The single box is the prompt for the pseudo, which leaves no room for the question about the
    // folder.
    EXPECT_EQ(w.dialogs->shown().size(), 1u);
    ASSERT_TRUE(disk.makeWritable());
}

// The pseudo last used in network play is offered at the next RESEAU, in the next run too; Annuler
// still cancels.
TEST_F(ChosenFolder, TheLastNetworkPseudoIsOfferedAgainAtTheNextReseau) {
    {
        Window w(optionsFrom(dir.path()));
        ASSERT_EQ(w.dialogs->shown().size(), 0u);
        w.dialogs->typeText(QStringLiteral("Alice"));
        w.clickMenu(w.ui.menreseau);
        ASSERT_TRUE(waitUntil([&] { return bytes("Alignoconnectes.txt").startsWith("Alice"); }));
        EXPECT_EQ(w.dialogs->shown().back().offered, QString());
        w.clickMenu(w.ui.menmonoposte);
        // Alice's line has to be gone before the next RESEAU, as the pseudo of a player who waits
        // is not offered.
        ASSERT_TRUE(waitUntil([&] { return !bytes("Alignoconnectes.txt").startsWith("Alice"); }));
        // Annuler gives no pseudo, whatever was offered.
        w.dialogs->cancelInput();
        w.clickMenu(w.ui.menreseau);
        EXPECT_EQ(w.dialogs->shown().back().offered, QStringLiteral("Alice"));
        EXPECT_TRUE(w.ui.game.isSingleStation());
    }
    Window w(optionsFrom(dir.path()));
    // Accepts what the prompt offers instead of typing, so the line found in the players file
    // shows that the remembered pseudo is really used.
    w.dialogs->takeOffered();
    w.clickMenu(w.ui.menreseau);
    EXPECT_EQ(w.dialogs->shown().back().offered, QStringLiteral("Alice"));
    EXPECT_TRUE(waitUntil([&] { return bytes("Alignoconnectes.txt").startsWith("Alice"); }))
        << bytes("Alignoconnectes.txt").toStdString();
}

// Joining a partner who waits under the pseudo remembered: that pseudo is not offered.
TEST_F(ChosenFolder, ThePseudoOfThePlayerWhoWaitsIsNeverOffered) {
    {
        // This run only puts Alice in the settings that red will read, and goes back to
        // single-station play before it ends.
        Window w(optionsFrom(programme.path()));
        w.dialogs->typeText(QStringLiteral("Alice"));
        w.clickMenu(w.ui.menreseau);
        w.clickMenu(w.ui.menmonoposte);
    }
    Window green(dir.path());
    green.dialogs->typeText(QStringLiteral("Alice"));
    green.clickMenu(green.ui.menreseau);
    Window red(optionsFrom(programme.path()), QPoint(420, 0));
    // Red now remembers Alice and turns to the folder where another Alice waits: offering the
    // remembered pseudo would propose a name already taken there.
    choose(red, dir.path());
    green.dialogs->acknowledge();
    red.dialogs->typeText(QStringLiteral("Bob"));
    red.clickMenu(red.ui.menreseau);
    EXPECT_EQ(red.dialogs->shown().back().offered, QString());
    EXPECT_TRUE(waitUntil([&] { return green.ui.state.etat == Phase::inPlay; }));
}

// Network play on a folder that two real Syncthing instances keep in step, one window on each
// side, as two machines would play through a synchronised folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>

#include <csignal>
#include <sys/types.h>

#include "support/scripted_dialogs.h"
#include "support/syncthing.h"
#include "support/wait.h"
#include "support/window.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

const QString synchronise = QStringLiteral("Ce dossier est synchronisé entre plusieurs machines :\r\n"
                                           "les coups mettront quelques secondes à arriver.");

// A synchronised folder takes a second or two per change: polls as the program's, a liveness time
// the tests can wait out.
WindowOptions onSyncedFolder(const QString& dossier) {
    WindowOptions options = testOptions(dossier, 200);
    options.livenessMs = 6000;
    options.signOfLifeWriteMs = 500;
    return options;
}

QByteArray bytesOf(const QString& folder, const char* name) {
    QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Whatever the races bring, each box is answered as a person would: the pseudo, OK, and `attendre`
// to "… ne répond plus".
void answerAsAPerson(Window& w, const QString& pseudo, bool attendre = false) {
    w.dialogs->answerEveryBox(pseudo, attendre);
}

// Every box a window showed, for a failure's message.
std::string said(const Window& w) {
    QString all;
    for (const ScriptedDialogs::Shown& s : w.dialogs->shown())
        all += QStringLiteral("\n  box: ") +
               QString(s.text).replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    return all.toStdString();
}

bool saidSilent(const Window& w, const QString& pseudo) {
    for (const ScriptedDialogs::Shown& s : w.dialogs->shown())
        if (s.text.startsWith(pseudo + QStringLiteral(" ne répond plus"))) return true;
    return false;
}

// Registered alone: waits for a partner, its line the only one on its side.
bool waitsAlone(const Window& w, const QString& folder, const char* line) {
    return w.ui.isNetwork() && w.ui.state.etat == Phase::noGame && w.ui.network.ligneInscrite == 1 &&
           bytesOf(folder, "Alignoconnectes.txt") == QByteArray(line) + "\r\n";
}

struct Synced : ::testing::Test {
    SyncthingPair pair;
    std::unique_ptr<Window> green, red;

    void SetUp() override {
        QString why;
        if (!pair.start(why)) GTEST_SKIP() << "Syncthing cannot run here: " << why.toStdString();
    }
    std::string diagnosis() const {
        std::string text = pair.describe().toStdString();
        if (green) text += "\n--- green:" + said(*green);
        if (red) text += "\n--- red:" + said(*red);
        return text;
    }
    void open() {
        green = std::make_unique<Window>(onSyncedFolder(pair.folder(0)));
        red = std::make_unique<Window>(onSyncedFolder(pair.folder(1)));
        green->pal->move(0, 0);
        red->pal->move(420, 0);
    }
    // Alice waits on one side; once her line has reached the other, Bob joins there.
    void pairUp() {
        green->dialogs->acknowledge();
        green->dialogs->typeText(QStringLiteral("Alice"));
        green->clickMenu(green->ui.menreseau);
        ASSERT_EQ(green->dialogs->messages().front(), synchronise);
        ASSERT_TRUE(pair.carried(0, QStringLiteral("Alignoconnectes.txt"), 40000)) << diagnosis();
        green->dialogs->acknowledge();
        red->dialogs->acknowledge();
        red->dialogs->typeText(QStringLiteral("Bob"));
        red->clickMenu(red->ui.menreseau);
        ASSERT_TRUE(red->ui.isNetwork());
        ASSERT_TRUE(waitUntil([&] { return green->ui.state.etat == Phase::inPlay; }, 60000)) << diagnosis();
    }
};

} // namespace

TEST_F(Synced, TwoCopiesPairAndPlayAWholeGame) {
    open();
    pairUp();
    for (const char c : std::string("1212121")) {
        Window& mover = c == '1' ? *green : *red;
        ASSERT_TRUE(waitUntil([&] { return mover.offers(); }, 30000))
            << "move in column " << c << diagnosis();
        ASSERT_TRUE(mover.dropIn(c - '0'));
    }
    ASSERT_TRUE(waitUntil([&] { return red->ui.state.etat == Phase::gameOver; }, 30000));
    EXPECT_EQ(green->ui.state.etat, Phase::gameOver);
    EXPECT_EQ(green->ui.scoreV->text(), "1");
    EXPECT_EQ(red->ui.scoreV->text(), "1");
    // "fini", written by red, comes back to green's side; no conflict copy is left anywhere.
    EXPECT_TRUE(
        waitUntil([&] { return bytesOf(pair.folder(0), "AlignoJeu.txt").endsWith("fini\r\n"); }, 20000));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(
            QDir(pair.folder(i)).entryList({QStringLiteral("*sync-conflict*")}, QDir::Files).isEmpty());
}

TEST_F(Synced, ACopyKilledOnItsTurnIsSaidAndStartedAgainWaitsAtOnce) {
    green = std::make_unique<Window>(onSyncedFolder(pair.folder(0)));
    green->dialogs->acknowledge();
    green->dialogs->typeText(QStringLiteral("Alice"));
    green->clickMenu(green->ui.menreseau);
    ASSERT_TRUE(pair.carried(0, QStringLiteral("Alignoconnectes.txt"), 40000)) << diagnosis();
    green->dialogs->acknowledge();
    QProcess bob;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    bob.setProcessEnvironment(e);
    QByteArray said;
    const auto startBob = [&] {
        said.clear();
        bob.start(QStringLiteral(ALIGNO_SESSION_CHILD), {pair.folder(1), QStringLiteral("Bob")});
        return waitUntil(
            [&] {
                said += bob.readAllStandardOutput();
                return said.contains("prêt");
            },
            60000);
    };
    ASSERT_TRUE(startBob()) << said.toStdString() << diagnosis();
    ASSERT_TRUE(said.contains("prêt 1")) << said.toStdString();
    ASSERT_TRUE(waitUntil([&] { return green->ui.state.etat == Phase::inPlay; }, 30000)) << diagnosis();
    ASSERT_TRUE(green->dropIn(4));
    green->dialogs->answerNo();
    ::kill(static_cast<pid_t>(bob.processId()), SIGKILL);
    bob.waitForFinished(5000);
    ASSERT_TRUE(waitUntil([&] { return green->ui.isSingleStation(); }, 20000));
    EXPECT_TRUE(green->dialogs->shown().back().text.startsWith(QStringLiteral("Bob ne répond plus")));
    // The players file emptied on Alice's side reaches Bob's; Bob started again waits at once.
    ASSERT_TRUE(waitUntil([&] { return bytesOf(pair.folder(1), "Alignoconnectes.txt").isEmpty(); }, 20000));
    ASSERT_TRUE(startBob()) << said.toStdString() << diagnosis();
    EXPECT_TRUE(said.contains("prêt 0")) << said.toStdString();
    ::kill(static_cast<pid_t>(bob.processId()), SIGKILL);
    bob.waitForFinished(5000);
}

TEST_F(Synced, BothChoosingReseauInTheSameSecondEndSoundly) {
    open();
    answerAsAPerson(*green, QStringLiteral("Alice"));
    answerAsAPerson(*red, QStringLiteral("Bob"));
    green->clickMenu(green->ui.menreseau);
    red->clickMenu(red->ui.menreseau);
    // Each registered alone and the service keeps one of the two writes: the other copy sees a
    // line that is not its own and joins it, or is told; never both waiting for ever.
    const auto waiting = [](Window& w) { return w.ui.isNetwork() && w.ui.state.etat == Phase::noGame; };
    const auto settled = [&] {
        const bool paired = green->ui.state.etat == Phase::inPlay && red->ui.state.etat == Phase::inPlay;
        const bool oneWaits =
            (waiting(*green) && red->ui.isSingleStation()) || (waiting(*red) && green->ui.isSingleStation());
        return paired || oneWaits || (green->ui.isSingleStation() && red->ui.isSingleStation());
    };
    EXPECT_TRUE(waitUntil(settled, 60000))
        << bytesOf(pair.folder(0), "Alignoconnectes.txt").toStdString() << " / "
        << bytesOf(pair.folder(1), "Alignoconnectes.txt").toStdString();
}

TEST_F(Synced, ACopyThatLeavesAndComesBackAtOnceEndsTheOldGameOnBothSides) {
    open();
    pairUp();
    ASSERT_TRUE(waitUntil([&] { return green->offers(); }, 30000));
    ASSERT_TRUE(green->dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return red->offers(); }, 30000));
    // Bob quits and starts again at once, before his leave has reached Alice's side.
    red->dialogs->answerYes();
    ASSERT_TRUE(red->pal->close());
    red = std::make_unique<Window>(onSyncedFolder(pair.folder(1)));
    red->pal->move(420, 0);
    red->dialogs->acknowledge();
    red->dialogs->typeText(QStringLiteral("Bob"));
    red->clickMenu(red->ui.menreseau);
    for (int i = 0; i < 2; ++i) {
        green->dialogs->acknowledge();
        red->dialogs->acknowledge();
    }
    // Alice learns that the game she played is over and leaves it; the new Bob is either waiting
    // alone or told in turn. Neither waits for ever on a game the other no longer plays.
    ASSERT_TRUE(waitUntil([&] { return green->ui.isSingleStation(); }, 60000));
    EXPECT_TRUE(green->dialogs->messages().back().endsWith(QStringLiteral("\r\nMode monoposte activé")));
    EXPECT_TRUE(waitUntil(
        [&] {
            return red->ui.isSingleStation() || (red->ui.isNetwork() && red->ui.state.etat == Phase::noGame);
        },
        60000));
    green->dialogs->clearAnswers();
    red->dialogs->clearAnswers();
}

// Each writes its own view of the players file and the service keeps one: a line may be left whose
// owner has gone. A third copy that joins it is asked about it within the liveness time, and the
// folder is free after that.
TEST_F(Synced, BothLeavingInTheSameSecondNeverLeaveTheNextCopyWaitingForEver) {
    open();
    pairUp();
    ASSERT_TRUE(waitUntil([&] { return green->offers(); }, 30000));
    green->dialogs->answerYes();
    red->dialogs->answerYes();
    ASSERT_TRUE(green->pal->close());
    ASSERT_TRUE(red->pal->close());
    green.reset();
    red.reset();
    // The service settles on one content on both sides.
    ASSERT_TRUE(waitUntil(
        [&] {
            return bytesOf(pair.folder(0), "Alignoconnectes.txt") ==
                   bytesOf(pair.folder(1), "Alignoconnectes.txt");
        },
        30000))
        << diagnosis();
    const QByteArray left = bytesOf(pair.folder(0), "Alignoconnectes.txt");
    auto carl = std::make_unique<Window>(onSyncedFolder(pair.folder(0)));
    answerAsAPerson(*carl, QStringLiteral("Carl"));
    carl->clickMenu(carl->ui.menreseau);
    ASSERT_TRUE(waitUntil(
        [&] {
            return waitsAlone(*carl, pair.folder(0), "Carl") ||
                   (carl->ui.isSingleStation() && saidSilent(*carl, QString::fromLatin1(left).trimmed()));
        },
        60000))
        << "left: " << left.toStdString() << diagnosis() << said(*carl);
    if (carl->ui.isSingleStation()) {
        carl->clickMenu(carl->ui.menreseau);
        EXPECT_TRUE(waitsAlone(*carl, pair.folder(0), "Carl")) << diagnosis();
    }
    carl->dialogs->whileOpen = {};
}

// The service's link goes down and comes back: for less than the liveness time nobody notices but
// for the moves' delay; for longer, each side is told and may wait on, and the game goes on.
TEST_F(Synced, AnOutageOfTheLinkDelaysTheGameAndALongOneIsSaid) {
    open();
    pairUp();
    answerAsAPerson(*green, QStringLiteral("Alice"), true);
    answerAsAPerson(*red, QStringLiteral("Bob"), true);
    ASSERT_TRUE(waitUntil([&] { return green->offers(); }, 30000));
    ASSERT_TRUE(green->dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return red->offers(); }, 30000));

    ASSERT_TRUE(pair.setLinkPaused(true));
    ASSERT_TRUE(red->dropIn(4));
    waitUntil([] { return false; }, 4000);
    ASSERT_TRUE(pair.setLinkPaused(false));
    ASSERT_TRUE(waitUntil([&] { return green->offers(); }, 30000)) << diagnosis();
    EXPECT_FALSE(saidSilent(*green, QStringLiteral("Bob")));
    EXPECT_FALSE(saidSilent(*red, QStringLiteral("Alice")));

    // Longer than the liveness time (9 s on a synchronised folder here).
    ASSERT_TRUE(pair.setLinkPaused(true));
    ASSERT_TRUE(green->dropIn(3));
    EXPECT_TRUE(waitUntil([&] { return saidSilent(*green, QStringLiteral("Bob")); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return saidSilent(*red, QStringLiteral("Alice")); }, 30000));
    ASSERT_TRUE(pair.setLinkPaused(false));
    ASSERT_TRUE(waitUntil([&] { return red->offers(); }, 30000)) << diagnosis();
    ASSERT_TRUE(red->dropIn(3));
    ASSERT_TRUE(waitUntil([&] { return green->offers(); }, 30000)) << diagnosis();
    EXPECT_EQ(green->board(), red->board());
    EXPECT_TRUE(green->ui.isNetwork());
    EXPECT_TRUE(red->ui.isNetwork());
    green->dialogs->whileOpen = {};
    red->dialogs->whileOpen = {};
}

// Bob leaves and joins again while the link is down: on his side he joins Alice's line, which no
// longer moves. Each side is told of the other's silence, and after the link is back neither copy
// still plays the game the other left.
TEST_F(Synced, ACopyThatLeavesAndRejoinsDuringAnOutageNeverWaitsForEver) {
    open();
    pairUp();
    answerAsAPerson(*green, QStringLiteral("Alice"));
    ASSERT_TRUE(waitUntil([&] { return green->offers(); }, 30000));
    ASSERT_TRUE(green->dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return red->offers(); }, 30000));
    ASSERT_TRUE(pair.setLinkPaused(true));
    red->dialogs->answerYes();
    ASSERT_TRUE(red->pal->close());
    red = std::make_unique<Window>(onSyncedFolder(pair.folder(1)));
    red->pal->move(420, 0);
    answerAsAPerson(*red, QStringLiteral("Bob"));
    red->clickMenu(red->ui.menreseau);
    ASSERT_EQ(red->ui.state.etat, Phase::inPlay) << diagnosis();
    EXPECT_TRUE(waitUntil([&] { return red->ui.isSingleStation(); }, 30000)) << diagnosis();
    EXPECT_TRUE(saidSilent(*red, QStringLiteral("Alice")));
    EXPECT_TRUE(waitUntil([&] { return green->ui.isSingleStation(); }, 30000)) << diagnosis();
    ASSERT_TRUE(pair.setLinkPaused(false));
    // Once the service has carried both sides' leaves, the folder is free on both.
    EXPECT_TRUE(waitUntil(
        [&] {
            return bytesOf(pair.folder(0), "Alignoconnectes.txt").isEmpty() &&
                   bytesOf(pair.folder(1), "Alignoconnectes.txt").isEmpty();
        },
        30000))
        << diagnosis();
    green->dialogs->whileOpen = {};
    red->dialogs->whileOpen = {};
}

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

struct Synced : ::testing::Test {
    SyncthingPair pair;
    std::unique_ptr<Window> green, red;

    void SetUp() override {
        QString why;
        if (!pair.start(why)) GTEST_SKIP() << "Syncthing cannot run here: " << why.toStdString();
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
        ASSERT_TRUE(pair.carried(0, QStringLiteral("Alignoconnectes.txt"), 40000));
        green->dialogs->acknowledge();
        red->dialogs->acknowledge();
        red->dialogs->typeText(QStringLiteral("Bob"));
        red->clickMenu(red->ui.menreseau);
        ASSERT_TRUE(red->ui.isNetwork());
        ASSERT_TRUE(waitUntil([&] { return green->ui.state.etat == Phase::inPlay; }, 60000));
    }
};

} // namespace

TEST_F(Synced, TwoCopiesPairAndPlayAWholeGame) {
    open();
    pairUp();
    for (const char c : std::string("1212121")) {
        Window& mover = c == '1' ? *green : *red;
        ASSERT_TRUE(waitUntil([&] { return mover.offers(); }, 30000)) << "move in column " << c;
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
    ASSERT_TRUE(pair.carried(0, QStringLiteral("Alignoconnectes.txt"), 20000));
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
            20000);
    };
    ASSERT_TRUE(startBob());
    ASSERT_TRUE(said.contains("prêt 1")) << said.toStdString();
    ASSERT_TRUE(waitUntil([&] { return green->ui.state.etat == Phase::inPlay; }, 30000));
    ASSERT_TRUE(green->dropIn(4));
    green->dialogs->answerNo();
    ::kill(static_cast<pid_t>(bob.processId()), SIGKILL);
    bob.waitForFinished(5000);
    ASSERT_TRUE(waitUntil([&] { return green->ui.isSingleStation(); }, 20000));
    EXPECT_TRUE(green->dialogs->shown().back().text.startsWith(QStringLiteral("Bob ne répond plus")));
    // The players file emptied on Alice's side reaches Bob's; Bob started again waits at once.
    ASSERT_TRUE(waitUntil([&] { return bytesOf(pair.folder(1), "Alignoconnectes.txt").isEmpty(); }, 20000));
    ASSERT_TRUE(startBob());
    EXPECT_TRUE(said.contains("prêt 0")) << said.toStdString();
    ::kill(static_cast<pid_t>(bob.processId()), SIGKILL);
    bob.waitForFinished(5000);
}

TEST_F(Synced, BothChoosingReseauInTheSameSecondEndSoundly) {
    open();
    // Whatever the race brings, each box is answered as a person would: the pseudo, OK, "Non".
    for (Window* w : {green.get(), red.get()}) {
        ScriptedDialogs* d = w->dialogs;
        const QString pseudo = w == green.get() ? QStringLiteral("Alice") : QStringLiteral("Bob");
        d->whileOpen = [d, pseudo] {
            if (d->pending()) return;
            switch (d->shown().back().kind) {
            case ScriptedDialogs::Kind::input:
                d->typeText(pseudo);
                break;
            case ScriptedDialogs::Kind::message:
                d->acknowledge();
                break;
            case ScriptedDialogs::Kind::confirmation:
                d->answerNo();
                break;
            }
        };
    }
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

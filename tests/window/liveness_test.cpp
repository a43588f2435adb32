// A partner that vanishes without leaving: killed, or unable to write its leave. The copy left
// waiting learns it from the partner's sign of life within the liveness time, and the folder is
// free again for the next pairing.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <sys/types.h>

#include "rules/gestion_jeu.h"
#include "support/scripted_dialogs.h"
#include "support/shared_folder.h"
#include "support/small_disk.h"
#include "support/wait.h"
#include "support/window.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Well above the other process's ticks (1 s) and its writes, on a loaded machine too.
constexpr int liveness = 4000;

WindowOptions shortLife(const QString& dossier, std::int64_t livenessMs = liveness) {
    WindowOptions options = testOptions(dossier);
    options.livenessMs = livenessMs;
    options.signOfLifeWriteMs = 200;
    return options;
}

QStringList signsOfLife(const QString& dossier) {
    return QDir(dossier).entryList({QStringLiteral("Alignovie-*.txt")}, QDir::Files | QDir::Hidden);
}

// The real window in another process, that joins or waits under the pseudo Bob.
struct Child {
    QProcess process;
    QByteArray output;

    bool start(const QString& dossier, const QString& pseudo = QStringLiteral("Bob"),
               const QString& boot = {}) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(e);
        output.clear();
        QStringList arguments{dossier, pseudo};
        if (!boot.isEmpty()) arguments.append(boot);
        process.start(QStringLiteral(ALIGNO_SESSION_CHILD), arguments);
        return waitFor("prêt");
    }
    bool waitFor(const char* what) {
        return waitUntil(
            [&] {
                output += process.readAllStandardOutput();
                return output.contains(what);
            },
            15000);
    }
    // Never pid 0, which would be the test's own process group.
    void signal(int s) {
        if (const qint64 pid = process.processId(); pid > 0) ::kill(static_cast<pid_t>(pid), s);
    }
    void kill() {
        signal(SIGKILL);
        signal(SIGCONT);
        process.waitForFinished(5000);
    }
    ~Child() {
        if (process.state() != QProcess::NotRunning) kill();
    }
};

struct Vanishing {
    const char* name;
    int signal;  // SIGKILL: the copy ended; SIGSTOP: its machine asleep, the copy still there
    bool waitOn; // the answer to "… ne répond plus"
};

struct VanishedPartner : ::testing::TestWithParam<Vanishing>, SharedFolder {
    // Ended after the window: a partner killed at the end of the test is no news to it.
    Child bob;
    Window green{shortLife(dir.path())};

    // Alice waits, Bob joins from another process; Alice opens and Bob is to move.
    void pairAndOpen() {
        green.dialogs->typeText(QStringLiteral("Alice"));
        green.clickMenu(green.ui.menreseau);
        green.dialogs->acknowledge();
        ASSERT_TRUE(bob.start(dir.path()));
        ASSERT_TRUE(bob.output.contains("prêt 1")) << bob.output.toStdString();
        ASSERT_TRUE(waitUntil([&] { return green.ui.state.etat == Phase::inPlay; }, 10000));
        ASSERT_TRUE(green.dropIn(4));
        ASSERT_EQ(signsOfLife(dir.path()).size(), 2);
    }
    bool asked() const {
        return !green.dialogs->shown().empty() &&
               green.dialogs->shown().back().kind == ScriptedDialogs::Kind::confirmation;
    }
};

} // namespace

TEST_P(VanishedPartner, OnItsOwnTurnIsSaidWithinTheLivenessTimeAndTheFolderIsFreeAgain) {
    const Vanishing& v = GetParam();
    pairAndOpen();
    if (v.waitOn)
        green.dialogs->answerYes();
    else
        green.dialogs->answerNo();
    QElapsedTimer since;
    since.start();
    bob.signal(v.signal);
    ASSERT_TRUE(waitUntil([&] { return asked(); }, liveness + 5000));
    // Within the liveness time after its last write, give or take the ticks of both copies; a
    // copy of this machine that ended is known at once.
    EXPECT_LT(since.elapsed(), liveness + 3000);
    EXPECT_EQ(green.dialogs->shown().back().text,
              QStringLiteral("Bob ne répond plus\r\nVoulez-vous l'attendre encore ?\r\n"
                             "(Non : retour au mode monoposte)"));
    if (!v.waitOn) {
        EXPECT_TRUE(green.ui.isSingleStation());
        EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray(""));
        bob.kill();
        // Started again, Bob waits at once.
        ASSERT_TRUE(bob.start(dir.path()));
        EXPECT_TRUE(bob.output.contains("prêt 0")) << bob.output.toStdString();
        EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Bob\r\n"));
        return;
    }
    EXPECT_TRUE(green.ui.isNetwork());
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nBob\r\n"));
    if (v.signal == SIGSTOP) {
        // The machine wakes up: its sign of life changes again and the game goes on, unasked.
        const auto boxes = green.dialogs->shown().size();
        bob.signal(SIGCONT);
        waitUntil([] { return false; }, 2 * liveness);
        EXPECT_EQ(green.dialogs->shown().size(), boxes) << bob.output.toStdString();
        EXPECT_TRUE(green.ui.isNetwork());
        EXPECT_EQ(green.ui.Paneljeton->caption(), QStringLiteral("PATIENTEZ..."));
        return;
    }
    // Started again, Bob takes its dead copy's line for absent; Alice learns that the copy she
    // waited for has gone, and the two end soundly: Alice alone, Bob waiting or told.
    green.dialogs->acknowledge();
    ASSERT_TRUE(bob.start(dir.path()));
    ASSERT_TRUE(waitUntil([&] { return green.ui.isSingleStation(); }, 3 * liveness + 10000));
    const QString said = green.dialogs->messages().back();
    EXPECT_TRUE(said == QStringLiteral("Bob a quitté la partie puis est revenu\r\nMode monoposte activé") ||
                said == QStringLiteral("Bob vient de se déconnecter\r\nMode monoposte activé"))
        << said.toStdString();
    ASSERT_TRUE(waitUntil(
        [&] {
            const QByteArray players = bytes("Alignoconnectes.txt");
            bob.output += bob.process.readAllStandardOutput();
            return players == "Bob\r\n" ||
                   (players == "" && (bob.output.contains("Alice vient de se déconnecter") ||
                                      bob.output.contains("Alice ne répond plus")));
        },
        // Told through the liveness time at worst, on a loaded machine.
        3 * liveness + 10000))
        << bob.output.toStdString() << bytes("Alignoconnectes.txt").toStdString() << said.toStdString();
}

const Vanishing vanishings[] = {
    {"KilledLeftAlone", SIGKILL, false},
    {"KilledWaitedOn", SIGKILL, true},
    {"AsleepLeftAlone", SIGSTOP, false},
    {"AsleepWaitedOn", SIGSTOP, true},
};

INSTANTIATE_TEST_SUITE_P(Liveness, VanishedPartner, ::testing::ValuesIn(vanishings),
                         [](const ::testing::TestParamInfo<Vanishing>& p) {
                             return std::string(p.param.name);
                         });

TEST(Liveness, ADeadCopysLineAloneInTheFolderNeverBlocksTheNextRun) {
    SharedFolder folder;
    {
        Child bob;
        ASSERT_TRUE(bob.start(folder.dir.path()));
        bob.kill();
    }
    ASSERT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray("Bob\r\n"));
    // Its sign of life tells a copy of the same machine that its writer has ended: no prompt to
    // join it, the line goes and this copy waits.
    Window alice{shortLife(folder.dir.path(), 600000)};
    alice.dialogs->typeText(QStringLiteral("Alice"));
    alice.clickMenu(alice.ui.menreseau);
    EXPECT_TRUE(alice.dialogs->shown().back().text.startsWith(QStringLiteral("Aucun adversaire disponible")));
    EXPECT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray("Alice\r\n"));
    EXPECT_EQ(alice.ui.Paneljeton->caption(), QStringLiteral("ATTENTE D'UN ADVERSAIRE "));
}

// Bob's copy, on another machine, is killed on its turn; Alice stops waiting for it. Started again,
// Bob waits and Alice joins him: a new game, each told once, and nothing of the first Bob's life
// (his sign of life, still in the folder, silent) is taken for the new one's.
TEST(Liveness, AfterACrashAndNoTheNextPairingOfTheSameTwoIsANewGameEachToldOnce) {
    SharedFolder folder;
    const QString otherMachine = QStringLiteral("00000000-0000-4000-8000-00000000b0b0");
    Window alice{shortLife(folder.dir.path())};
    alice.dialogs->typeText(QStringLiteral("Alice"));
    alice.clickMenu(alice.ui.menreseau);
    alice.dialogs->acknowledge();
    Child bob;
    ASSERT_TRUE(bob.start(folder.dir.path(), QStringLiteral("Bob"), otherMachine));
    ASSERT_TRUE(waitUntil([&] { return alice.offers(); }, 10000));
    ASSERT_TRUE(alice.dropIn(4));
    alice.dialogs->answerNo();
    bob.kill();
    ASSERT_TRUE(waitUntil([&] { return alice.ui.isSingleStation(); }, 2 * liveness + 5000));
    ASSERT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray(""));
    ASSERT_EQ(signsOfLife(folder.dir.path()).size(), 1);

    ASSERT_TRUE(bob.start(folder.dir.path(), QStringLiteral("Bob"), otherMachine));
    ASSERT_TRUE(bob.output.contains("prêt 0")) << bob.output.toStdString();
    const auto boxes = alice.dialogs->shown().size();
    alice.dialogs->typeText(QStringLiteral("Alice"));
    alice.clickMenu(alice.ui.menreseau);
    ASSERT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray("Bob\r\nAlice\r\n"));
    ASSERT_TRUE(bob.waitFor("Alice vient de se connecter"));
    // Two liveness times of play on: no box on Alice's side but her prompt, the game goes on.
    waitUntil([] { return false; }, 2 * liveness);
    ASSERT_EQ(alice.dialogs->shown().size(), boxes + 1) << alice.dialogs->shown().back().text.toStdString();
    EXPECT_TRUE(alice.ui.isNetwork());
    EXPECT_EQ(alice.ui.state.etat, Phase::inPlay);
    EXPECT_EQ(alice.ui.state.macouleur, Colour::red);
    EXPECT_EQ(nbcoups(alice.ui.state), 0);
    EXPECT_EQ(bob.output.count("vient de se connecter"), 1) << bob.output.toStdString();
    EXPECT_FALSE(bob.output.contains("ne répond plus")) << bob.output.toStdString();
}

// A line that nobody holds (planted, or left by a copy that ended without its sign of life) is joined
// like any other; as it never moves nor shows a sign of life, it is asked about within the liveness
// time, on a plain folder as on a synchronised one.
TEST(Liveness, AGhostLineWithoutASignOfLifeIsAskedAboutWithinTheLivenessTime) {
    SharedFolder folder;
    folder.writeFile("Alignoconnectes.txt", "Ghost\r\n");
    Window bob{shortLife(folder.dir.path())};
    bob.dialogs->typeText(QStringLiteral("Bob"));
    bob.dialogs->answerNo();
    QElapsedTimer since;
    since.start();
    bob.clickMenu(bob.ui.menreseau);
    ASSERT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray("Ghost\r\nBob\r\n"));
    ASSERT_EQ(bob.ui.Paneljeton->caption(), QStringLiteral("PATIENTEZ..."));
    ASSERT_TRUE(waitUntil(
        [&] {
            return !bob.dialogs->shown().empty() &&
                   bob.dialogs->shown().back().kind == ScriptedDialogs::Kind::confirmation;
        },
        liveness + 5000));
    EXPECT_GE(since.elapsed(), liveness - 1000);
    EXPECT_EQ(bob.dialogs->shown().back().text,
              QStringLiteral("Ghost ne répond plus\r\nVoulez-vous l'attendre encore ?\r\n"
                             "(Non : retour au mode monoposte)"));
    EXPECT_TRUE(bob.ui.isSingleStation());
    EXPECT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray(""));
}

// Two paired copies ended in the same instant, as the end of a desktop session ends them: each
// writes the players file without its own line, and the one that reads it again last takes out
// the other's line written back, so that the next copy finds the file free.
TEST(Liveness, APairEndedInTheSameInstantLeavesNoLine) {
    for (int round = 0; round < 10; ++round) {
        SharedFolder folder;
        Child bob;
        Child carl;
        ASSERT_TRUE(bob.start(folder.dir.path()));
        ASSERT_TRUE(carl.start(folder.dir.path(), QStringLiteral("Carl")));
        ASSERT_TRUE(carl.output.contains("prêt 1")) << carl.output.toStdString();
        ASSERT_TRUE(waitUntil([&] { return folder.bytes("Alignoconnectes.txt") == "Bob\r\nCarl\r\n"; }));
        bob.signal(SIGTERM);
        carl.signal(SIGTERM);
        ASSERT_TRUE(bob.process.waitForFinished(10000));
        ASSERT_TRUE(carl.process.waitForFinished(10000));
        EXPECT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray("")) << "round " << round;
        EXPECT_TRUE(signsOfLife(folder.dir.path()).isEmpty()) << "round " << round;
    }
}

// The folder stops taking writes in the middle of a game: each copy says once that the folder
// refuses its sign of life, and neither takes the other's silence for a partner gone.
TEST(Liveness, SignsOfLifeThatTheFolderRefusesAreSaidOnceAsTheFoldersFault) {
    SmallDisk disk;
    if (!disk.mounted) GTEST_SKIP() << "a read-only folder needs a tmpfs mounted, which only root may do";
    Window green{shortLife(disk.dir.path())};
    Window red{shortLife(disk.dir.path())};
    green.pal->move(0, 0);
    red.pal->move(420, 0);
    green.dialogs->typeText(QStringLiteral("Alice"));
    green.clickMenu(green.ui.menreseau);
    green.dialogs->acknowledge();
    red.dialogs->typeText(QStringLiteral("Bob"));
    red.clickMenu(red.ui.menreseau);
    ASSERT_TRUE(waitUntil([&] { return green.offers(); }));
    ASSERT_TRUE(disk.makeReadOnly());
    green.dialogs->acknowledge();
    red.dialogs->acknowledge();
    // Three liveness times: a partner's silence would have been asked about twice by now.
    waitUntil([] { return false; }, 3 * liveness);
    for (Window* w : {&green, &red}) {
        int said = 0;
        for (const auto& box : w->dialogs->shown()) {
            EXPECT_NE(box.kind, ScriptedDialogs::Kind::confirmation) << box.text.toStdString();
            if (box.text.startsWith(
                    QStringLiteral("Le dossier partagé refuse le signe de vie de cette copie :")))
                ++said;
        }
        EXPECT_EQ(said, 1);
        EXPECT_TRUE(w->ui.isNetwork());
    }
    ASSERT_TRUE(disk.makeWritable());
}

TEST(Liveness, AFileServerThatStopsTheLeaveGetsTheLineOutOnceItWritesAgain) {
    SmallDisk disk;
    if (!disk.mounted) GTEST_SKIP() << "a read-only folder needs a tmpfs mounted, which only root may do";
    Window green{shortLife(disk.dir.path(), 600000)};
    Window red{shortLife(disk.dir.path(), 600000)};
    green.pal->move(0, 0);
    red.pal->move(420, 0);
    green.dialogs->typeText(QStringLiteral("Alice"));
    green.clickMenu(green.ui.menreseau);
    green.dialogs->acknowledge();
    red.dialogs->typeText(QStringLiteral("Bob"));
    red.clickMenu(red.ui.menreseau);
    ASSERT_TRUE(waitUntil([&] { return green.ui.state.etat == Phase::inPlay; }));
    // A game to its end, so that CONTEXTE is offered again.
    for (const char c : std::string("1212121")) {
        Window& mover = (c == '1') ? green : red;
        ASSERT_TRUE(waitUntil([&] { return mover.offers(); }));
        ASSERT_TRUE(mover.dropIn(c - '0'));
    }
    ASSERT_TRUE(waitUntil(
        [&] { return red.ui.state.etat == Phase::gameOver && green.ui.state.etat == Phase::gameOver; }));
    ASSERT_TRUE(disk.makeReadOnly());
    red.dialogs->acknowledge();
    red.clickMenu(red.ui.menmonoposte);
    EXPECT_TRUE(red.ui.isSingleStation());
    ASSERT_FALSE(red.dialogs->messages().empty());
    EXPECT_TRUE(red.dialogs->messages().back().contains(QStringLiteral("lecture seule")))
        << red.dialogs->messages().back().toStdString();
    EXPECT_EQ(QFile(disk.path("Alignoconnectes.txt")).size(), 12);

    green.dialogs->acknowledge();
    ASSERT_TRUE(disk.makeWritable());
    ASSERT_TRUE(waitUntil([&] { return green.ui.isSingleStation(); }, 10000));
    EXPECT_EQ(green.dialogs->messages().back(),
              QStringLiteral("Bob vient de se déconnecter\r\nMode monoposte activé"));
    QFile players(disk.path("Alignoconnectes.txt"));
    ASSERT_TRUE(players.open(QIODevice::ReadOnly));
    EXPECT_EQ(players.readAll(), QByteArray(""));
    EXPECT_TRUE(waitUntil([&] { return signsOfLife(disk.dir.path()).isEmpty(); }));
}

// Bob quits and starts again between two of Alice's ticks, as a sync service shows it when it
// merges the two writes: Alice never reads the file without Bob's line, and her poll reads the game
// file that the new Bob emptied before her look at the folder sees the old sign of life go.
TEST(Liveness, APartnerThatLeavesAndComesBackBetweenTwoTicksEndsTheOldGameOnBothSides) {
    SharedFolder folder;
    Window green{shortLife(folder.dir.path())};
    auto red = std::make_unique<Window>(shortLife(folder.dir.path()));
    green.pal->move(0, 0);
    red->pal->move(420, 0);
    green.dialogs->typeText(QStringLiteral("Alice"));
    green.clickMenu(green.ui.menreseau);
    green.dialogs->acknowledge();
    red->dialogs->typeText(QStringLiteral("Bob"));
    red->clickMenu(red->ui.menreseau);
    ASSERT_TRUE(waitUntil([&] { return green.offers(); }));
    ASSERT_TRUE(green.dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return red->offers(); }));

    green.ui.network.stopPolls();
    red->dialogs->answerYes();
    ASSERT_TRUE(red->pal->close());
    red = std::make_unique<Window>(shortLife(folder.dir.path()));
    red->pal->move(420, 0);
    red->dialogs->typeText(QStringLiteral("Bob"));
    red->clickMenu(red->ui.menreseau);
    ASSERT_EQ(red->ui.state.etat, Phase::inPlay);
    ASSERT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nBob\r\n"));
    ASSERT_EQ(folder.bytes("AlignoJeu.txt"), QByteArray());

    green.dialogs->acknowledge();
    red->dialogs->acknowledge();
    green.ui.network.majtimerjeu();
    ASSERT_TRUE(waitUntil([&] { return green.ui.isSingleStation(); }, 10000));
    EXPECT_EQ(green.dialogs->messages().back().toStdString(),
              "Bob a quitté la partie puis est revenu\r\nMode monoposte activé");
    ASSERT_TRUE(waitUntil([&] { return red->ui.isSingleStation(); }, 10000));
    EXPECT_EQ(red->dialogs->messages().back().toStdString(),
              "Alice vient de se déconnecter\r\nMode monoposte activé");
    EXPECT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray());
}

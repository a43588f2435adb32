#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <atomic>

#include "platform/gate.h"
#include "platform/string_list.h"
#include "rules/gestion_jeu.h"
#include "rules/history.h"
#include "support/game_history.h"
#include "support/shared_folder.h"
#include "support/two_windows.h"
#include "support/window.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;
using aligno::test::lines;

// Two or three copies sharing one folder, with the moments at which each acts scripted: the
// races that left both players waiting for each other end with both able to go on, or told why.
namespace {

const QString invalid = QStringLiteral("Les données réseau sont invalides\r\nMode monoposte activé");
const QString alreadyPlaying = QStringLiteral("Une partie réseau est déjà en cours\r\nMode monoposte activé");

QString departed(const char* who) {
    return QString::fromUtf8(who) + QStringLiteral(" vient de se déconnecter\r\nMode monoposte activé");
}

QString arrived(const char* who) {
    return QString::fromUtf8(who) +
           QStringLiteral(" vient de se connecter\r\nVous pouvez commencer la partie\r\nVous avez les verts");
}

bool offers(const Window& w) {
    return w.ui.imverte->isVisible() || w.ui.Imrouge->isVisible();
}

struct Races : TwoWindows {
    // Holds back a copy's ticks: the test says when it reads.
    static void holdTicks(Window& w, bool held) {
        for (QTimer* t : {w.ui.network.Timerjeurezo, w.ui.network.partnerWatch, w.ui.network.TimerRezo})
            t->blockSignals(held);
    }
    void expectSingleStationAndFree(const Window& w) {
        EXPECT_TRUE(w.ui.isSingleStation());
        EXPECT_TRUE(w.ui.menreseau->isEnabled());
        EXPECT_EQ(w.ui.state.etat, Phase::noGame);
    }
};

} // namespace

// Red makes the final move and starts the next game: it empties the game file only once green
// has written "fini" after that move.
TEST_F(Races, FinalMoverStartingTheNextGameAtOnceWaitsForTheEndToBeSeen) {
    pair();
    // Green fills three of its bottom row, red its fourth token in column 7 wins.
    playBoth(&green, &red, "1727375");
    holdTicks(green, true);
    ASSERT_TRUE(red.dropIn(7));
    ASSERT_EQ(red.ui.state.etat, Phase::gameOver);
    red.clickMenu(red.ui.mengo);
    Ui& r = red.ui;
    EXPECT_EQ(r.state.etat, Phase::inPlay);
    EXPECT_TRUE(r.menrougesdab->isChecked());
    EXPECT_EQ(r.Paneljeton->caption(), "PATIENTEZ...");
    EXPECT_FALSE(offers(red));
    // However long green is away, the final move stays in the file.
    EXPECT_FALSE(waitUntil([&] { return offers(red); }, 200));
    EXPECT_EQ(bytes("AlignoJeu.txt"), lines(historyOf("17273757")));

    holdTicks(green, false);
    ASSERT_TRUE(waitUntil([&] { return green.ui.state.etat == Phase::gameOver; }));
    EXPECT_EQ(green.ui.scoreR->text(), "1");
    ASSERT_TRUE(waitUntil([&] { return offers(red); }));
    EXPECT_EQ(r.Paneljeton->caption(), "");
    EXPECT_EQ(bytes("AlignoJeu.txt"), QByteArray(""));

    green.clickMenu(green.ui.mengo);
    EXPECT_EQ(green.ui.Paneljeton->caption(), "PATIENTEZ...");
    // Red starts the second game and wins it in column 1.
    playBoth(&red, &green, "1212121");
    for (Window* w : {&green, &red}) {
        EXPECT_EQ(w->ui.state.etat, Phase::gameOver);
        EXPECT_EQ(w->ui.scoreR->text(), "2");
        EXPECT_EQ(w->ui.scoreV->text(), "0");
    }
    ASSERT_TRUE(waitUntil([&] { return bytes("AlignoJeu.txt").endsWith("fini\r\n"); }));
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nBob\r\n"));
}

// The same, the other copy starting: the final mover's NOUVELLE PARTIE just polls.
TEST_F(Races, ReceiverOfTheFinalMoveStartsTheNextGameAtOnce) {
    pair();
    playBoth(&green, &red, "1212121");
    red.clickMenu(red.ui.mengo);
    ASSERT_TRUE(waitUntil([&] { return offers(red); }));
    green.clickMenu(green.ui.mengo);
    playBoth(&red, &green, "7654321");
    EXPECT_EQ(nbcoups(green.ui.state), 7);
}

struct LeaveCase {
    const char* name;
    const char* moves; // played before red leaves
    bool throughMenu;  // MONOPOSTE, else the window is closed
};

struct PartnerLeaves : Races, ::testing::WithParamInterface<LeaveCase> {};

// Green does not poll (its own turn, or the game is over), and still learns that red has gone;
// the folder is then free: red's next RESEAU waits, and green joins it.
TEST_P(PartnerLeaves, InEveryPhaseAndTheNextPairingStartsFromAnEmptyFile) {
    const LeaveCase& c = GetParam();
    pair();
    playBoth(&green, &red, c.moves);
    ASSERT_FALSE(green.ui.network.Timerjeurezo->isActive());
    green.dialogs->acknowledge();
    if (c.throughMenu) {
        red.clickMenu(red.ui.menmonoposte);
    } else {
        if (red.ui.state.etat == Phase::inPlay) red.dialogs->answerYes();
        EXPECT_TRUE(red.pal->close());
    }
    ASSERT_TRUE(waitUntil([&] { return green.ui.isSingleStation(); }));
    EXPECT_EQ(green.dialogs->messages().back(), departed("Bob"));
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray(""));
    expectSingleStationAndFree(green);
    if (!c.throughMenu) return;
    reseau(red, "Bob");
    EXPECT_EQ(red.ui.Paneljeton->caption(), "ATTENTE D'UN ADVERSAIRE ");
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Bob\r\n"));
    red.dialogs->acknowledge();
    reseau(green, "Alice");
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Bob\r\nAlice\r\n"));
    playBoth(&red, &green, "44");
}

INSTANTIATE_TEST_SUITE_P(Races, PartnerLeaves,
                         ::testing::Values(LeaveCase{"AfterAFinishedGameThroughTheMenu", "1212121", true},
                                           LeaveCase{"AfterAFinishedGameClosingTheWindow", "1212121", false},
                                           LeaveCase{"OnTheOthersTurnClosingTheWindow", "12", false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& param) {
                             return std::string(param.param.name);
                         });

// Both choose RESEAU in the same second: red registers while green's prompt is open. Green's
// answer finds red waiting, and green is asked to join it instead.
TEST_F(Races, TwoCopiesChoosingReseauAtOnceEndPaired) {
    green.dialogs->whileOpen = [&] {
        green.dialogs->whileOpen = nullptr;
        reseau(red, "Bob");
        red.dialogs->acknowledge();
    };
    green.dialogs->typeText("Alice");
    green.dialogs->typeText("Alice");
    green.clickMenu(green.ui.menreseau);
    ASSERT_EQ(green.dialogs->shown().size(), 2u);
    EXPECT_TRUE(green.dialogs->shown()[1].text.startsWith("Bob est connecté en attente d'un adversaire"));
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Bob\r\nAlice\r\n"));
    EXPECT_EQ(green.ui.state.macouleur, Colour::red);
    ASSERT_TRUE(waitUntil([&] { return offers(red); }));
    EXPECT_EQ(red.dialogs->messages().back(), arrived("Alice"));
    playBoth(&red, &green, "3456");
}

// A second joiner answers while the first one's prompt is open: the first finds the pair made and
// stays out of it; the pair plays.
TEST_F(Races, SecondJoinerNeverOverwritesTheFirst) {
    Window third{dir.path()};
    reseau(green, "Alice");
    green.dialogs->acknowledge();
    red.dialogs->whileOpen = [&] {
        red.dialogs->whileOpen = nullptr;
        reseau(third, "Carl");
    };
    red.dialogs->typeText("Bob");
    red.dialogs->acknowledge();
    red.clickMenu(red.ui.menreseau);
    EXPECT_EQ(red.dialogs->messages().back(), alreadyPlaying);
    expectSingleStationAndFree(red);
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nCarl\r\n"));
    ASSERT_TRUE(waitUntil([&] { return offers(green); }));
    EXPECT_EQ(green.dialogs->messages().back(), arrived("Carl"));
    third.pal->move(840, 0);
    playBoth(&green, &third, "1234");
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nCarl\r\n"));
    third.ui.network.stopPolls();
}

// The waiting player leaves while the joiner's prompt is open: the joiner waits in its place.
TEST_F(Races, JoinerWhoseWaitingPlayerLeftWaitsInstead) {
    reseau(green, "Alice");
    red.dialogs->whileOpen = [&] {
        red.dialogs->whileOpen = nullptr;
        green.clickMenu(green.ui.menmonoposte);
    };
    red.dialogs->typeText("Bob");
    red.clickMenu(red.ui.menreseau);
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Bob\r\n"));
    EXPECT_EQ(red.ui.Paneljeton->caption(), "ATTENTE D'UN ADVERSAIRE ");
    EXPECT_TRUE(red.ui.network.TimerRezo->isActive());
    red.dialogs->acknowledge();
    reseau(green, "Alice");
    playBoth(&red, &green, "12");
}

// Two copies read the players file empty at the same moment and both register: red's line is
// the one that stays. Green, whose line is gone, joins red at its next ticks.
TEST_F(Races, WaitingCopyWhoseLineWasOverwrittenJoinsTheOneThatStayed) {
    reseau(green, "Alice");
    holdTicks(green, true);
    // Red's read of the file came before green's write.
    writeFile("Alignoconnectes.txt", "");
    reseau(red, "Bob");
    red.dialogs->acknowledge();
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Bob\r\n"));
    green.dialogs->acknowledge();
    green.dialogs->typeText("Alice");
    holdTicks(green, false);
    ASSERT_TRUE(waitUntil([&] { return green.ui.state.macouleur == Colour::red; }));
    // Told first why the prompt comes back.
    EXPECT_EQ(green.dialogs->messages().back(),
              QStringLiteral("L'inscription de Bob a pris la place de la vôtre"));
    EXPECT_TRUE(green.dialogs->shown().back().text.startsWith("Bob est connecté en attente d'un adversaire"));
    ASSERT_TRUE(waitUntil([&] { return offers(red); }));
    EXPECT_EQ(red.dialogs->messages().back(), arrived("Alice"));
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Bob\r\nAlice\r\n"));
    playBoth(&red, &green, "55");
}

// Both leave at the same moment: each writes the line that the other took out. The leave reads
// the file again a moment later and takes its own line out once more.
// Each copy took the other for the one waiting and joined it: the players file holds the pair the
// other way round from this copy's. Left so, both would wait for the greens' first move for ever;
// the file's order gives this copy the greens, and the game goes on.
TEST(CrossedPair, ACopyWhosePartnerJoinedItInTurnTakesTheColourOfItsPlaceInTheFile) {
    SharedFolder folder;
    folder.writeFile("Alignoconnectes.txt", "Alice\r\n");
    Window bob{folder.dir.path()};
    bob.dialogs->typeText(QStringLiteral("Bob"));
    bob.clickMenu(bob.ui.menreseau);
    ASSERT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nBob\r\n"));
    ASSERT_EQ(bob.ui.state.macouleur, Colour::red);
    ASSERT_FALSE(offers(bob));
    // Alice's copy, which read Bob's line alone, joins him as he joined her.
    folder.writeFile("Alignoconnectes.txt", "Bob\r\nAlice\r\n");
    bob.dialogs->acknowledge();
    ASSERT_TRUE(waitUntil([&] { return offers(bob); }, 5000)) << bob.ui.Paneljeton->caption().toStdString();
    EXPECT_EQ(bob.ui.state.macouleur, Colour::green);
    EXPECT_EQ(bob.ui.network.ligneInscrite, 1);
    EXPECT_EQ(bob.dialogs->messages().back(), arrived("Alice"));
    EXPECT_EQ(bob.ui.pseudoV->text(), QStringLiteral("Bob"));
    EXPECT_EQ(bob.ui.pseudoR->text(), QStringLiteral("Alice"));
    ASSERT_TRUE(bob.dropIn(4));
    EXPECT_EQ(folder.bytes("AlignoJeu.txt"), lines(historyOf("4")));
    EXPECT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray("Bob\r\nAlice\r\n"));
}

TEST(SimultaneousLeave, LeavesAnEmptyFile) {
    SharedFolder folder;
    WindowOptions options = testOptions(folder.dir.path());
    options.leaveCheckMs = 150;
    Window green{options};
    Window red{options};
    red.pal->move(420, 0);
    green.dialogs->typeText("Alice");
    green.clickMenu(green.ui.menreseau);
    green.dialogs->acknowledge();
    red.dialogs->typeText("Bob");
    red.clickMenu(red.ui.menreseau);
    ASSERT_TRUE(waitUntil([&] { return offers(green); }));
    red.ui.network.stopPolls();
    // Red read both lines before green's write, and writes Alice's line back after it.
    QTimer::singleShot(50, [&] { folder.writeFile("Alignoconnectes.txt", "Alice\r\n"); });
    green.dialogs->answerYes();
    EXPECT_TRUE(green.pal->close());
    EXPECT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray(""));
}

struct HalfCase {
    const char* name;
    std::function<QByteArray()> caught; // what red reads first, the file half-written
};

struct HalfWritten : Races, ::testing::WithParamInterface<HalfCase> {};

// Green's move written in place is caught half-way by red: red waits for the whole file.
TEST_P(HalfWritten, FilesAreWaitedForUntilWhole) {
    pair();
    playBoth(&green, &red, "12");
    holdTicks(red, true);
    ASSERT_TRUE(green.dropIn(3));
    const QByteArray whole = bytes("AlignoJeu.txt");
    ASSERT_EQ(whole, lines(historyOf("123")));
    // Green's own polls would read the file cut too, on as many ticks as red's read takes.
    holdTicks(green, true);
    writeFile("AlignoJeu.txt", GetParam().caught());
    red.ui.network.TimerjeurezoTimer();
    EXPECT_TRUE(red.ui.isNetwork());
    EXPECT_EQ(nbcoups(red.ui.state), 2);
    writeFile("AlignoJeu.txt", whole);
    holdTicks(green, false);
    red.ui.network.TimerjeurezoTimer();
    EXPECT_EQ(nbcoups(red.ui.state), 3);
    holdTicks(red, false);
    playBoth(&red, &green, "45");
    EXPECT_TRUE(red.dialogs->messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Races, HalfWritten,
    ::testing::Values(HalfCase{"Emptied", [] { return QByteArray(); }},
                      HalfCase{"FirstLineOnly", [] { return lines(historyOf("1")); }},
                      HalfCase{"LastLineCut", [] { return lines(historyOf("123")).left(72 * 2 + 4 + 30); }}),
    [](const ::testing::TestParamInfo<HalfCase>& param) { return std::string(param.param.name); });

struct InvalidCase {
    const char* name;
    std::vector<std::string> file;
};

struct InvalidFile : Races, ::testing::WithParamInterface<InvalidCase> {};

// A file that no copy of this program can hold ends the game once read twice; red takes its own
// line out, so that green is told at once and the folder is free.
TEST_P(InvalidFile, EndsTheGameOnBothCopies) {
    pair();
    playBoth(&green, &red, "12");
    holdTicks(red, true);
    holdTicks(green, true);
    writeFile("AlignoJeu.txt", lines(GetParam().file));
    red.ui.network.TimerjeurezoTimer();
    EXPECT_TRUE(red.ui.isNetwork());
    red.dialogs->acknowledge();
    red.ui.network.TimerjeurezoTimer();
    EXPECT_EQ(red.dialogs->messages().back(), invalid);
    expectSingleStationAndFree(red);
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\n"));
    EXPECT_EQ(bytes("AlignoJeu.txt"), lines(GetParam().file));
    green.dialogs->acknowledge();
    holdTicks(green, false);
    ASSERT_TRUE(waitUntil([&] { return green.ui.isSingleStation(); }));
    EXPECT_EQ(green.dialogs->messages().back(), departed("Bob"));
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray(""));
    expectSingleStationAndFree(green);
}

INSTANTIATE_TEST_SUITE_P(Races, InvalidFile,
                         ::testing::Values(InvalidCase{"TwoMovesAhead", historyOf("1234")},
                                           InvalidCase{"ShorterHistoryInMidGame", historyOf("1")},
                                           InvalidCase{"WrongColour",
                                                       [] {
                                                           auto h = historyOf("12");
                                                           h.push_back(withCell(h.back(), 3, 6, 'R'));
                                                           return h;
                                                       }()},
                                           InvalidCase{"FloatingToken",
                                                       [] {
                                                           auto h = historyOf("12");
                                                           h.push_back(withCell(h.back(), 3, 2, 'V'));
                                                           return h;
                                                       }()},
                                           InvalidCase{"EarlierMoveChanged",
                                                       [] {
                                                           auto h = historyOf("52");
                                                           h.push_back(snapshotOf("523"));
                                                           return h;
                                                       }()}),
                         [](const ::testing::TestParamInfo<InvalidCase>& param) {
                             return std::string(param.param.name);
                         });

namespace {

// A share that the test can stall: every load and save passes through the gate while it is shut.
struct StallableShare {
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::shared_ptr<std::atomic<bool>> stalled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> loads = std::make_shared<std::atomic<int>>(0);

    SharedFiles::Operations operations() const {
        SharedFiles::Operations plain = SharedFiles::fileOperations();
        return {[plain, gate = gate, stalled = stalled, loads = loads](const QString& path) {
                    ++*loads;
                    if (*stalled) gate->pass();
                    return plain.load(path);
                },
                [plain, gate = gate, stalled = stalled](const QString& path, const QStringList& l) {
                    if (*stalled) gate->pass();
                    plain.save(path, l);
                }};
    }
};

} // namespace

// The share stops answering during green's turn: the window goes on, a command chosen meanwhile
// is held, no second read starts, and after the limit green is told and plays on alone.
TEST(HungShare, EndsNetworkPlayAfterTheLimitWithTheWindowAlive) {
    SharedFolder folder;
    StallableShare share;
    WindowOptions options = testOptions(folder.dir.path());
    options.sharedFilesLimitMs = 1000;
    options.fileOperations = share.operations();
    Window green{options};
    Window red{folder.dir.path()};
    red.pal->move(420, 0);
    green.dialogs->typeText("Alice");
    green.clickMenu(green.ui.menreseau);
    green.dialogs->acknowledge();
    red.dialogs->typeText("Bob");
    red.clickMenu(red.ui.menreseau);
    ASSERT_TRUE(waitUntil([&] { return offers(green); }));

    *share.stalled = true;
    int ticksSeen = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++ticksSeen; });
    beat.start(20);
    // What a person does while green's read hangs, from inside the wait.
    int loadsAtStall = -1;
    bool visibleWhileHung = false;
    bool networkWhileHung = false;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (share.gate->entered() != 1 || loadsAtStall >= 0) return;
        loadsAtStall = *share.loads;
        // A drop is refused, and QUITTER is held, while the share does not answer.
        green.pal->ImrougeClick();
        green.clickMenu(green.ui.menbye);
        visibleWhileHung = green.pal->isVisible();
        networkWhileHung = green.ui.isNetwork();
        green.dialogs->acknowledge();
    });
    person.start(5);
    ASSERT_TRUE(waitUntil([&] { return !green.pal->isVisible(); }));
    EXPECT_TRUE(visibleWhileHung);
    EXPECT_TRUE(networkWhileHung);
    EXPECT_EQ(nbcoups(green.ui.state), 0);
    EXPECT_EQ(green.dialogs->messages().back(),
              QStringLiteral("Le dossier partagé ne répond pas\r\nMode monoposte activé"));
    EXPECT_TRUE(green.ui.isSingleStation());
    EXPECT_GT(ticksSeen, 10);
    EXPECT_EQ(*share.loads, loadsAtStall);
    EXPECT_EQ(share.gate->entered(), 1);
    // Nothing could be written: red's partner is still listed, and red still waits for its move.
    EXPECT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nBob\r\n"));
    EXPECT_TRUE(red.ui.isNetwork());
    // Once the share answers, green's line leaves the file and red is told.
    red.dialogs->acknowledge();
    share.gate->open();
    ASSERT_TRUE(waitUntil([&] { return red.ui.isSingleStation(); }));
    EXPECT_EQ(red.dialogs->messages().back(), departed("Alice"));
    EXPECT_EQ(folder.bytes("Alignoconnectes.txt"), QByteArray(""));
    EXPECT_FALSE(green.ui.busy());
}

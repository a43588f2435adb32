/*
 * Drops tokens in a real window and checks what it accepts while one is falling: the menus must
 * look unchanged, and a command chosen then must wait until the move is recorded. A probe on a
 * timer acts from inside the fall, so a drop and a command overlap within one call. Local games
 * are driven by clicks, network games by rewriting the game file and polling it by hand. Scripted
 * answers have to be queued before the box that uses them opens. The last tests time the rows of a
 * fall and refuse moves during a wait on a shared file.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "rules/gestion_jeu.h"
#include "support/game_history.h"
#include "support/shared_folder.h"
#include "support/window.h"
#include "window/board_view.h"
#include "window/picture_box.h"

using namespace aligno;
using namespace aligno::test;
using aligno::test::lines;

namespace {

// What a person sees of the menus: the bar, each menu and each item, enabled and checked.
std::string menuStates(const Ui& p) {
    // Capitals mean enabled or checked. An enabled bar with one enabled menu, holding an enabled
    // checked item and a disabled unchecked one, gives "BEEXex ". Items are read one level deep.
    std::string out = p.MainMenu1->isEnabled() ? "B" : "b";
    for (QAction* a : p.MainMenu1->actions()) {
        out += a->isEnabled() ? 'E' : 'e';
        if (QMenu* m = a->menu())
            for (QAction* item : m->actions())
                out += std::string(item->isEnabled() ? "E" : "e") + (item->isChecked() ? "X" : "x");
        out += ' ';
    }
    return out;
}

// Watches the falls of a window: runs `act` once, at the first moment a token falls, and records
// the menus at every moment of every fall.
struct FallProbe {
    FallProbe(Ui& p, std::function<void()> act) {
        // A zero interval fires on each pass of the event loop, so samples are taken whenever the
        // fall lets events run.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, &p, act] {
            if (!p.fallInProgress()) return;
            // An empty `seen` marks the first moment. The sample is taken after `act`, so the
            // first entry already shows any change the command made to the menus.
            if (seen.empty() && act) act();
            seen.push_back(menuStates(p));
        });
        timer.start();
    }
    QTimer timer;
    std::vector<std::string> seen;
};

// A box shown by the window: whether a token was falling then, and the history's length.
struct SeenAtBox {
    bool falling = false;
    std::size_t moves = 0;
};

// Two moves are played before the hook is set, so green is to move and the next token makes the
// history three long.
struct LocalFall : ::testing::Test {
    QTemporaryDir dir;
    Window w{fallingOptions(dir.path())};
    Ui& p = w.ui;
    std::vector<SeenAtBox> atBoxes;
    void SetUp() override {
        w.clickMenu(p.mengo);
        play(w, "12");
        w.dialogs->whileOpen = [this] { atBoxes.push_back({p.fallInProgress(), p.state.listejeu.size()}); };
    }
    // Drops green's third token into column 3, running `act` while it falls.
    void dropWhile(const std::function<void()>& act) {
        // Taken before the probe exists, as the reference for the samples made during the fall.
        const std::string before = menuStates(p);
        FallProbe probe(p, act);
        ASSERT_TRUE(w.dropIn(3));
        probe.timer.stop();
        // Without a sample the loop below would pass having compared nothing.
        ASSERT_FALSE(probe.seen.empty());
        for (const std::string& s : probe.seen)
            EXPECT_EQ(s, before);
        EXPECT_EQ(p.grille.cell(3, 6), "V");
        EXPECT_EQ(p.state.listejeu.size(), 3u);
    }
};

} // namespace

TEST_F(LocalFall, MenusKeepWhatThePhaseGaveThemWhileATokenFalls) {
    dropWhile({});
    EXPECT_TRUE(w.dialogs->shown().empty());
}

// Each command, chosen while the token falls, asks its question once the move is recorded.
struct HeldCommand {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    // Takes the window as an argument because the table is built before a fixture exists.
    std::function<void(Window&)> choose;
    bool abandon; // the answer
    const char* question;
};

// LocalFall already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CommandDuringAFall : public LocalFall, public ::testing::WithParamInterface<HeldCommand> {};

TEST_P(CommandDuringAFall, RunsOnceAfterTheFallAndItsBookkeeping) {
    const HeldCommand& c = GetParam();
    if (c.abandon)
        w.dialogs->answerYes();
    else
        w.dialogs->answerNo();
    dropWhile([&] { c.choose(w); });
    // Nothing was asked during the fall; the command waits for the event loop.
    EXPECT_TRUE(w.dialogs->shown().empty());
    ASSERT_TRUE(waitUntil([&] { return !w.dialogs->pending(); }));
    // One more pass of the event loop lets a repeated question show itself before the boxes are
    // counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.dialogs->shown().size(), 1u);
    EXPECT_EQ(w.dialogs->shown()[0].text, c.question);
    ASSERT_EQ(atBoxes.size(), 1u);
    EXPECT_FALSE(atBoxes[0].falling);
    // Moves 1 and 2 from SetUp plus the 3 just dropped: the history was complete before the box
    // opened.
    EXPECT_EQ(atBoxes[0].moves, 3u);
    if (c.abandon) {
        EXPECT_EQ(p.state.etat, Phase::noGame);
    } else {
        EXPECT_EQ(p.state.etat, Phase::inPlay);
        EXPECT_TRUE(p.window.isVisible());
        EXPECT_TRUE(w.offers());
    }
}

INSTANTIATE_TEST_SUITE_P(Fall, CommandDuringAFall,
                         ::testing::Values(HeldCommand{"NouvellePartie",
                                                       [](Window& w) { w.clickMenu(w.ui.mengo); }, true,
                                                       "ABANDONNER LA PARTIE EN COURS ?"},
                                           HeldCommand{"Quitter", [](Window& w) { w.clickMenu(w.ui.menbye); },
                                                       false, "Abandonner la partie en cours ?"},
                                           HeldCommand{"CloseBox", [](Window& w) { w.pal->close(); }, false,
                                                       "Abandonner la partie en cours ?"},
                                           // However often the close is asked for meanwhile, it asks once.
                                           HeldCommand{"QuitterThenCloseTwice",
                                                       [](Window& w) {
                                                           w.clickMenu(w.ui.menbye);
                                                           w.pal->close();
                                                           w.pal->close();
                                                       },
                                                       false, "Abandonner la partie en cours ?"}),
                         [](const ::testing::TestParamInfo<HeldCommand>& param) { return param.param.name; });

TEST_F(LocalFall, CommandsChosenTogetherRunInTheirOrder) {
    // One refusal for each command; the game has to survive the first question for the second to
    // concern it.
    w.dialogs->answerNo();
    w.dialogs->answerNo();
    dropWhile([&] {
        w.clickMenu(p.menbye);
        w.clickMenu(p.mengo);
    });
    ASSERT_TRUE(waitUntil([&] { return !w.dialogs->pending(); }));
    ASSERT_EQ(w.dialogs->shown().size(), 2u);
    // The two questions differ in their capitals, which is how the order is told apart.
    EXPECT_EQ(w.dialogs->shown()[0].text, "Abandonner la partie en cours ?");
    EXPECT_EQ(w.dialogs->shown()[1].text, "ABANDONNER LA PARTIE EN COURS ?");
    EXPECT_EQ(p.state.etat, Phase::inPlay);
}

TEST_F(LocalFall, CommandWhoseItemThePhaseHasDisabledMeanwhileIsDropped) {
    // Only a program could trigger RESEAU during play; its radio mark is put back at once.
    std::vector<bool> singleStation;
    dropWhile([&] {
        p.menreseau->trigger();
        singleStation.push_back(p.isSingleStation());
    });
    QCoreApplication::processEvents();
    // A single element also proves that the action ran once during the fall.
    EXPECT_EQ(singleStation, std::vector<bool>{true});
    EXPECT_TRUE(p.isSingleStation());
    EXPECT_TRUE(w.dialogs->shown().empty());
}

namespace {

// One copy that joined a waiting "Alice" as red; green's moves come through the game file.
struct RemoteFall : ::testing::Test, SharedFolder {
    Window w{fallingOptions(dir.path(), 1000000)};
    Ui& p = w.ui;
    void SetUp() override {
        // The waiting player must be in the file, and the name scripted, before the menu is
        // clicked, since joining happens within that click.
        writeFile("Alignoconnectes.txt", "Alice\r\n");
        w.dialogs->typeText("Bob");
        w.clickMenu(p.menreseau);
        ASSERT_EQ(p.state.macouleur, Colour::red);
    }
    // Takes the whole game so far, not just the new move: after "1" and red's 2, "121" adds
    // green's second token.
    void receive(const std::string& columns) {
        writeFile("AlignoJeu.txt", lines(historyOf(columns)));
        p.network.TimerjeurezoTimer();
        settle(w);
    }
};

} // namespace

TEST_F(RemoteFall, QuitterDuringTheOpponentsFallAsksOnceTheTokenHasLanded) {
    const std::string before = menuStates(p);
    w.dialogs->answerNo();
    bool askedDuringFall = false;
    // Accumulates, so a later box cannot erase an early one.
    w.dialogs->whileOpen = [&] { askedDuringFall = askedDuringFall || p.fallInProgress(); };
    FallProbe probe(p, [&] { w.clickMenu(p.menbye); });
    receive("4");
    probe.timer.stop();
    ASSERT_FALSE(probe.seen.empty());
    for (const std::string& s : probe.seen)
        EXPECT_EQ(s, before);
    EXPECT_TRUE(w.dialogs->shown().size() == 1u); // the join prompt only
    ASSERT_TRUE(waitUntil([&] { return !w.dialogs->pending(); }));
    EXPECT_FALSE(askedDuringFall);
    EXPECT_EQ(w.dialogs->shown().back().text, "Abandonner la partie en cours ?");
    EXPECT_EQ(p.grille.cell(4, 6), "V");
    EXPECT_TRUE(w.offers());
}

TEST_F(RemoteFall, ModeChosenWhileTheLastMovesSaveFailsKeepsNetworkPlayUntilItsTurn) {
    // Three rounds leave three green tokens in column 1 and three red in column 2; the seventh
    // move of "1212121" is green's fourth in a column.
    for (const char* moves : {"1", "121", "12121"}) {
        receive(moves);
        ASSERT_TRUE(w.dropIn(2));
    }
    // While green's winning token falls, a folder takes the game file's place: "fini" cannot be
    // written, and the error is shown after the game has ended, with CONTEXTE open again.
    std::vector<bool> networkAtBox;
    w.dialogs->acknowledge();
    w.dialogs->whileOpen = [&] {
        w.clickMenu(p.menmonoposte);
        networkAtBox.push_back(p.isNetwork());
    };
    // The swap waits for the fall because the poll must first read the winning move from the file;
    // only the write that follows is to fail.
    FallProbe probe(p, [&] {
        QFile::remove(file("AlignoJeu.txt"));
        QDir(dir.path()).mkdir("AlignoJeu.txt");
    });
    receive("1212121");
    probe.timer.stop();
    EXPECT_EQ(p.state.etat, Phase::gameOver);
    EXPECT_EQ(networkAtBox, std::vector<bool>{true});
    EXPECT_TRUE(p.isNetwork());
    ASSERT_TRUE(waitUntil([&] { return p.isSingleStation(); }));
    EXPECT_EQ(p.pseudoV->text(), "");
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\n"));
}

TEST(Falls, EachRowOfAFallWaitsMoreThanThePauseAndTheMoveIsShownOnlyOnceItRests) {
    QTemporaryDir dir;
    WindowOptions options = testOptions(dir.path());
    options.pauseMs = 30;
    Window w(options);
    Ui& p = w.ui;
    w.clickMenu(p.mengo);
    QElapsedTimer clock;
    std::vector<qint64> rows;
    // Stays negative if the signal does not come, which fails the comparison with the last row.
    qint64 shownAt = -1;
    // Keeps the steps that draw green's token and leaves out those with another code.
    QObject::connect(p.grilleVue, &BoardView::fallShown, &p.window, [&](int, int, const QString& code) {
        if (code == "V") rows.push_back(clock.elapsed());
    });
    QObject::connect(&p.window, &Tpal::moveShown, &p.window, [&](const Move&) { shownAt = clock.elapsed(); });
    clock.start();
    ASSERT_TRUE(w.dropIn(5));
    ASSERT_EQ(rows.size(), 6u);
    // Six rows give five gaps of at least 30 ms, so the token takes 150 ms or more to reach the
    // bottom row.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i] - rows[i - 1], options.pauseMs) << "row " << i + 1;
    EXPECT_GE(shownAt - rows.back(), options.pauseMs) << "the last row waits too";
    EXPECT_EQ(p.grille.cell(5, 6), "V");
    EXPECT_TRUE(p.Imrouge->isVisible());
}

TEST(Falls, WhileASharedFileIsAwaitedNoDropNorStepIsTaken) {
    QTemporaryDir dir;
    Window w(dir.path());
    Ui& p = w.ui;
    w.clickMenu(p.mengo);
    play(w, "1");
    {
        const Hold::Scope share(w.pal->hold(), Hold::Wait::share);
        // The token is still offered, so the refusal below comes from the hold and not from a
        // missing token.
        ASSERT_TRUE(w.offers());
        w.dropIn(4);
        EXPECT_EQ(p.grille.cell(4, 6), " ");
        EXPECT_EQ(p.state.listejeu.size(), 1u);
        QTest::keyClick(&p.window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(p.state.poscoup, 1);
    }
    // The scope has ended and released the hold; the same drop now succeeds, as red's first move.
    ASSERT_TRUE(w.dropIn(4));
    EXPECT_EQ(p.grille.cell(4, 6), "R");
    EXPECT_EQ(p.state.joueur, Colour::green);
}

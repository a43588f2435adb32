// The usual keys: the digits, the history, a new game, the help, fullscreen; and a held drop key
// told from new presses by its events.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include "support/window.h"
#include "window/help_window.h"
#include "window/picture_box.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Sends keys to a fresh window in two ways: `key` for an ordinary press and release, `send` for a
// single event whose timestamp, repeat mark and scan code the test chooses.
struct Keys : ::testing::Test {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&p.window, k, mods); }
    void send(QEvent::Type type, Qt::Key k, quint64 timestamp, bool autoRepeat = false,
              quint32 scanCode = 0) {
        QKeyEvent event(type, k, Qt::NoModifier, scanCode, 0, 0, QString(), autoRepeat);
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(&p.window, &event);
    }
    // Null until the help has been opened, since the help window is looked up among the main
    // window's children.
    HelpWindow* help() const { return p.window.findChild<HelpWindow*>(); }
};

} // namespace

TEST_F(Keys, DigitsOneToSevenDropInTheirColumn) {
    w.clickMenu(p.mengo);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int column;
    } cases[] = {{Qt::Key_3, Qt::NoModifier, 3},
                 {Qt::Key_1, Qt::NoModifier, 1},
                 {Qt::Key_7, Qt::NoModifier, 7},
                 {Qt::Key_5, Qt::KeypadModifier, 5},
                 {Qt::Key_2, Qt::ShiftModifier, 2}}; // a French keyboard's digits need Shift
    // The five columns differ, so each token lands on the bottom row, 6. The offered token must
    // also have moved to the digit's column.
    for (const auto& c : cases) {
        const auto before = p.state.poscoup;
        key(c.key, c.mods);
        EXPECT_EQ(p.state.poscoup, before + 1) << c.column;
        EXPECT_NE(p.grille.cell(c.column, 6), " ") << c.column;
        EXPECT_EQ(w.column(), c.column);
    }
    // The same row's keys on a French keyboard without Shift: "é" and "(" stand on 2 and 5.
    send(QEvent::KeyPress, Qt::Key_Eacute, 0, false, 11);
    // Neither key value is a digit, so the column has to come from the scan code: 11 gives column
    // 2 and 14 gives column 5. These are the sixth and seventh moves, hence red and then green,
    // each on top of a token already there.
    send(QEvent::KeyRelease, Qt::Key_Eacute, 0, false, 11);
    EXPECT_EQ(p.grille.cell(2, 5), "R");
    send(QEvent::KeyPress, Qt::Key_ParenLeft, 0, false, 14);
    EXPECT_EQ(p.grille.cell(5, 5), "V");
    // Digits outside 1 to 7 name no column and must leave the position as it is.
    for (Qt::Key other : {Qt::Key_8, Qt::Key_0, Qt::Key_9}) {
        const auto before = p.state.poscoup;
        key(other);
        EXPECT_EQ(p.state.poscoup, before) << other;
    }
}

TEST_F(Keys, ADigitDoesNothingWhileNoTokenIsOffered) {
    key(Qt::Key_4);
    EXPECT_EQ(p.state.poscoup, 0);
    w.clickMenu(p.mengo);
    // Green plays column 1 four times and wins on the seventh move, so the digit that follows
    // finds the game over.
    play(w, "1212121");
    ASSERT_EQ(p.state.etat, Phase::gameOver);
    key(Qt::Key_4);
    EXPECT_EQ(p.grille.cell(4, 6), " ");
}

TEST_F(Keys, CtrlZStepsBackAndCtrlYOrCtrlShiftZForward) {
    w.clickMenu(p.mengo);
    play(w, "12345");
    // Five moves put the game at position 5; each entry gives the position expected after its key,
    // starting from where the previous one ended.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int position;
    } steps[] = {{Qt::Key_Z, Qt::ControlModifier, 4}, {Qt::Key_Z, Qt::ControlModifier, 3},
                 {Qt::Key_Y, Qt::ControlModifier, 4}, {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 5},
                 {Qt::Key_Y, Qt::ControlModifier, 5}, // nothing after the last move
                 {Qt::Key_Z, Qt::NoModifier, 5}};     // Z alone is no command
    for (const auto& s : steps) {
        key(s.key, s.mods);
        EXPECT_EQ(p.state.poscoup, s.position) << s.key << " " << s.mods;
    }
    EXPECT_EQ(p.state.joueur, Colour::red);
    // Six steps back from position 5 are more than there are: four reach position 1 and the other
    // two change nothing.
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.state.poscoup, 1) << "the empty board is never shown by stepping back";
}

TEST(KeysAgainstTheComputer, CtrlZStepsBackPastTheComputersAnswer) {
    QTemporaryDir dir;
    Window w(dir.path());
    Ui& p = w.ui;
    w.clickMenu(p.menordinateur[0]);
    w.clickMenu(p.mengo);
    for (int move : {4, 3}) {
        // Each round adds two moves, the person's and the computer's. Waiting for green's turn as
        // well as the count keeps the next digit from arriving before the person may play.
        const auto before = p.state.poscoup;
        QTest::keyClick(&p.window, Qt::Key(Qt::Key_0 + move));
        ASSERT_TRUE(waitUntil(
            [&] { return p.state.poscoup == before + 2 && p.state.joueur == Colour::green; }, 30'000))
            << "the computer did not answer";
    }
    QTest::keyClick(&p.window, Qt::Key_Z, Qt::ControlModifier);
    // From position 4 one step back lands on 2, not 3, because at 3 the computer would be to move.
    EXPECT_EQ(p.state.poscoup, 2);
    EXPECT_EQ(p.state.joueur, Colour::green);
    EXPECT_TRUE(p.imverte->isVisible());
    // Also relies on the computer's first answer not being in column 3, as that token is still on
    // the board at position 2.
    EXPECT_EQ(p.grille.cell(3, 6), " ") << "the person's second move is undone";
}

TEST_F(Keys, CtrlNAsksLikeNouvellePartie) {
    w.clickMenu(p.mengo);
    play(w, "44");
    // The answer is set before the key, because the question comes up while the key is being
    // handled.
    w.dialogs->answerNo();
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(p.state.etat, Phase::inPlay);
    w.dialogs->answerYes();
    key(Qt::Key_N, Qt::ControlModifier);
    // Agreeing only gives up the game; it takes another Ctrl+N to start the next one.
    EXPECT_EQ(p.state.etat, Phase::noGame);
    // Two boxes for two presses. The third press, with no game running, is made after this count.
    ASSERT_EQ(w.dialogs->shown().size(), 2u);
    EXPECT_EQ(w.dialogs->shown().back().text, "ABANDONNER LA PARTIE EN COURS ?");
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(p.state.etat, Phase::inPlay) << "in phase 0 it is COMMENCER";
}

TEST_F(Keys, F1AndTheMenuOpenTheHelp) {
    key(Qt::Key_F1);
    ASSERT_NE(help(), nullptr);
    EXPECT_TRUE(help()->isVisible());
    // Not modal, so the game can be played while the help stays open.
    EXPECT_FALSE(help()->isModal());
    const QString text = help()->plainText();
    for (const char* words :
         {"aligne quatre jetons", "Cliquez dans une colonne", "« < » et « > »", "débutant", "« +3 »", "« = »",
          "« -5 »", "anneau jaune", "dossier partagé", "Ctrl+Z", "F11"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words;
    help()->close();
    w.clickMenu(p.mengo);
    // In reach while a game runs, when OPTIONS is not.
    w.clickMenu(p.window.findChild<QAction*>(QStringLiteral("menaidejeu")));
    EXPECT_TRUE(help()->isVisible());
    // Closing and reopening must not leave a second help window behind.
    EXPECT_EQ(p.window.findChildren<HelpWindow*>().size(), 1);
}

TEST_F(Keys, F11TogglesFullscreenAndEscapeLeavesIt) {
    const struct {
        Qt::Key key;
        bool fullScreen;
    } steps[] = {{Qt::Key_F11, true},
                 {Qt::Key_F11, false},
                 {Qt::Key_F11, true},
                 {Qt::Key_Escape, false},
                 {Qt::Key_Escape, false}};
    for (const auto& s : steps) {
        key(s.key);
        EXPECT_EQ(p.window.isFullScreen(), s.fullScreen) << s.key;
    }
}

// A held key on a busy X server: its repeats may arrive as a release and a press of their own,
// with isAutoRepeat() false, but with the same timestamp.
TEST(HeldKey, ADropKeyHeldDownDropsOneTokenAndNewPressesDropAgain) {
    QTemporaryDir dir;
    struct Event {
        QEvent::Type type;
        quint64 time;
        bool autoRepeat;
    };
    const auto P = QEvent::KeyPress;
    const auto R = QEvent::KeyRelease;
    // A press counts as a repeat if it is marked, or if it shares its timestamp with the release
    // before it: R 600 then P 600 is one hold, while R 150 then P 200 is a new press. A timestamp
    // of 0 means no time is known, so two such presses must count as two even though their times
    // are equal.
    const struct {
        const char* what;
        std::vector<Event> events;
        int drops;
    } cases[] = {
        {"repeats as pairs of one timestamp",
         {{P, 100, 0}, {R, 600, 0}, {P, 600, 0}, {R, 633, 0}, {P, 633, 0}, {R, 900, 0}},
         1},
        {"repeats marked by Qt", {{P, 100, 0}, {P, 600, 1}, {P, 633, 1}, {R, 900, 0}}, 1},
        {"repeat releases marked, presses not", {{P, 100, 0}, {R, 600, 1}, {P, 600, 0}, {R, 900, 0}}, 1},
        {"two quick presses", {{P, 100, 0}, {R, 150, 0}, {P, 200, 0}, {R, 250, 0}}, 2},
        {"events without time", {{P, 0, 0}, {R, 0, 0}, {P, 0, 0}, {R, 0, 0}}, 2},
    };
    for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_4})
        for (const auto& c : cases) {
            // A new window for each key and case: the position starts at 0, so it equals the
            // number of drops, and no held key carries over from the case before.
            Window fresh(dir.path());
            fresh.clickMenu(fresh.ui.mengo);
            for (const Event& e : c.events) {
                QKeyEvent event(e.type, k, Qt::NoModifier, QString(), e.autoRepeat);
                // Set by hand, since the constructor takes no time and the cases differ mainly by
                // it.
                event.setTimestamp(e.time);
                QCoreApplication::sendEvent(fresh.pal.get(), &event);
            }
            EXPECT_EQ(fresh.ui.state.poscoup, c.drops) << c.what << ", key " << k;
        }
}

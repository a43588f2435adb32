// What the window gives a screen reader, read in the program through Qt's accessibility
// interfaces (the bus itself is tested by tests/accessibility/bus_test.sh).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/game_history.h"
#include "support/two_windows.h"
#include "support/window.h"
#include "window/accessibility.h"
#include "window/board_view.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Drives a real window with keys, menu choices and played columns, and compares what Qt's
// accessibility interfaces then say with the French sentences expected. Names are queried at the
// moment of the check, while announcements gather in a signal spy that listens from the fixture's
// construction. Announcements come through the event loop, so the tests read them with
// announcements() or last(), which let it run, or poll with waitUntil when a computation or the
// other window must answer first. The network fixture listens in the red window, and the last test
// opens real modal boxes that a timer answers.
struct Accessible : ::testing::Test {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;
    // Members are initialised in the order they are declared, and each one here uses one above it:
    // the window must exist before it is searched, and the search must be done before the spy
    // connects.
    Accessibility* a11y = p.window.findChild<Accessibility*>();
    QSignalSpy said{a11y, &Accessibility::announced};

    // Null when the board has no accessible interface. cell() uses the result unchecked, which is
    // why the first test asserts it before reading a cell.
    QAccessibleTableInterface* table() const {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(p.grilleVue);
        return board ? board->tableInterface() : nullptr;
    }
    // Columns and rows count from 1 here, as in the spoken sentences, whereas cellAt() counts from
    // 0 and takes the row first: cell(4, 6) reads cellAt(5, 3).
    QString cell(int c, int r) const { return table()->cellAt(r - 1, c - 1)->text(QAccessible::Name); }
    // Every announcement made so far, each once the event that made it is over.
    QStringList announcements() {
        // Runs the event loop briefly, since an announcement waits for the end of the event that
        // caused it. Without this, the newest one could be missing from the list.
        QTest::qWait(1);
        QStringList all;
        for (const QList<QVariant>& args : said)
            all << args.at(0).toString();
        return all;
    }
    // An empty string stands for no announcement, so a comparison fails normally instead of
    // reading the end of an empty list.
    QString last() {
        const QStringList all = announcements();
        return all.isEmpty() ? QString() : all.last();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&p.window, k, m); }
};

} // namespace

TEST_F(Accessible, TheBoardIsATableOfSixRowsAndSevenColumnsWhoseCellsSayTheirContent) {
    ASSERT_NE(a11y, nullptr);
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->rowCount(), 6);
    EXPECT_EQ(table()->columnCount(), 7);
    // The cells, then the two lines where the announcements are read.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(p.grilleVue)->childCount(), 44);
    w.clickMenu(p.mengo);
    // Rows count from the top, so a first token lands in row 6. The two moves in column 4 put
    // green in row 6 and red in row 5, then green takes column 3 and red column 5.
    play(w, "4435");
    const struct {
        int c, r;
        const char* name;
    } cells[] = {
        {4, 6, "colonne 4, ligne 6 : vert"}, {4, 5, "colonne 4, ligne 5 : rouge"},
        {3, 6, "colonne 3, ligne 6 : vert"}, {5, 6, "colonne 5, ligne 6 : rouge"},
        {4, 4, "colonne 4, ligne 4 : vide"}, {1, 1, "colonne 1, ligne 1 : vide"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(cell(c.c, c.r).toStdString(), c.name);
    // The cell knows its place, as a screen reader's table navigation asks.
    QAccessibleInterface* one = table()->cellAt(4, 2);
    EXPECT_EQ(one->tableCellInterface()->rowIndex(), 4);
    EXPECT_EQ(one->tableCellInterface()->columnIndex(), 2);
    // Children are numbered row by row, seven to a row, so the cell at row 4, column 2, both from
    // 0, is child 30.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(p.grilleVue)->indexOfChild(one), 4 * 7 + 2);
}

TEST_F(Accessible, TheWinningFourSaySoAndTheScoreRowsGiveTheirValues) {
    w.clickMenu(p.mengo);
    // Green plays column 1 four times and fills its rows 6 up to 3, which wins. Red has played
    // three times in column 2, hence the token counts of 4 and 3 below.
    play(w, "1212121");
    for (int r = 3; r <= 6; ++r)
        EXPECT_EQ(cell(1, r), QStringLiteral("colonne 1, ligne %1 : vert, du quatre gagnant").arg(r));
    EXPECT_EQ(cell(2, 6), "colonne 2, ligne 6 : rouge");
    EXPECT_TRUE(
        announcements().contains("Vert joue colonne 1, ligne 3. Les verts gagnent. Jeton vert : GAGNE"))
        << announcements().join(" | ").toStdString();
    const std::pair<QLabel*, const char*> rows[] = {
        {p.scoreV, "Score des verts : 1"},
        {p.scoreR, "Score des rouges : 0"},
        {p.labelnbjetonsV, "Jetons des verts : 4"},
        {p.labelnbjetonsR, "Jetons des rouges : 3"},
    };
    for (const auto& [label, name] : rows)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).toStdString(), name);
}

TEST_F(Accessible, ADrawAndEachStepThroughTheHistoryAreAnnounced) {
    w.clickMenu(p.mengo);
    play(w, drawnGame);
    // Just the start is compared: what follows the outcome in the sentence is left free.
    EXPECT_TRUE(last().startsWith("Rouge joue colonne 1, ligne 1. Égalité")) << last().toStdString();
    w.clickPrev();
    // Green starts, so odd moves are green's: stepping back from 42 shows move 41, Vert's, and
    // stepping forward shows Rouge's last move again.
    EXPECT_EQ(last().toStdString(), "Coup 41 sur 42 : Vert joue colonne 2, ligne 1");
    w.clickNext();
    // The final position shows the outcome again.
    EXPECT_TRUE(last().startsWith("Coup 42 sur 42 : Rouge joue colonne 1, ligne 1. Égalité"))
        << last().toStdString();
}

TEST_F(Accessible, ThePanelSaysWhichTokenIsOfferedOverWhichColumn) {
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(p.Paneljeton);
    EXPECT_EQ(panel->text(QAccessible::Name), "Jeton vert : COMMENCE");
    w.clickMenu(p.mengo);
    // No announcement is read between the two keys, because reading runs the event loop and would
    // give the column in between a chance to be said.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(panel->text(QAccessible::Name), "Jeton vert au-dessus de la colonne 3");
    // The columns passed on the way are not said.
    EXPECT_EQ(last().toStdString(), "Nouvelle partie. Jeton vert au-dessus de la colonne 3");
    // Return drops the token where it stands, and the next one is offered over the same column in
    // the other colour.
    key(Qt::Key_Return);
    EXPECT_EQ(panel->text(QAccessible::Name), "Jeton rouge au-dessus de la colonne 3");
    EXPECT_EQ(last().toStdString(), "Vert joue colonne 3, ligne 6. Jeton rouge au-dessus de la colonne 3");
    // Said where a screen reader reads it: the token has moved, the game has not changed.
    key(Qt::Key_Left);
    EXPECT_EQ(last().toStdString(), "Jeton rouge au-dessus de la colonne 2");
}

TEST_F(Accessible, TheComputerThinkingIsAnnounced) {
    w.clickMenu(p.menordinateur[0]);
    w.clickMenu(p.mengo);
    ASSERT_TRUE(w.dropIn(4));
    // Searches the whole list, not just the last entry, because the computer's reply may already
    // have followed. The reply is awaited next, without its column, which the test does not fix.
    EXPECT_TRUE(waitUntil([&] {
        return announcements().contains("Vert joue colonne 4, ligne 6. L'ordinateur réfléchit");
    })) << announcements().join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return last().startsWith("Rouge joue colonne"); })) << last().toStdString();
}

TEST_F(Accessible, WithTheAnalysisOnThePointedColumnsMarkIsSaid) {
    w.clickMenu(p.menanalyse);
    w.clickMenu(p.mengo);
    play(w, "44");
    // Whatever the marks are, the one of the column pointed at is said with it.
    EXPECT_TRUE(waitUntil([&] { return last().contains("colonne 4 : "); })) << last().toStdString();
    key(Qt::Key_Right);
    // Accepts a win, a loss or a draw, with one move or several, so the test holds whatever the
    // analysis concludes about this position.
    EXPECT_TRUE(waitUntil([&] {
        return last().contains(QRegularExpression("colonne 5 : (gagne|perd) en \\d+ coups?|"
                                                  "colonne 5 : partie nulle"));
    })) << last().toStdString();
}

TEST_F(Accessible, TheHistoryButtonsHaveNamesAndShortcuts) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(p.btncoupprec)->text(QAccessible::Name),
              "Coup précédent");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(p.btncoupsuiv)->text(QAccessible::Name), "Coup suivant");
    w.clickMenu(p.mengo);
    play(w, "123");
    // Keyboard focus and shortcuts depend on the window being active, so nothing is sent before it
    // is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.window));
    // As a keyboard sends them: Alt held around the arrow. The menu bar stays unlit.
    for (auto [arrow, position] : {std::pair{Qt::Key_Left, 2}, std::pair{Qt::Key_Right, 3}}) {
        // Alt is pressed and released as events of its own because a menu bar can light up when
        // Alt is released. The arrow in between must prevent that and still step the history, from
        // move 3 to 2 and back to 3.
        QTest::keyPress(p.grilleVue, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(p.grilleVue, arrow, Qt::AltModifier);
        QTest::keyRelease(p.grilleVue, Qt::Key_Alt);
        EXPECT_TRUE(waitUntil([&] { return p.state.poscoup == position; })) << position;
        EXPECT_EQ(p.MainMenu1->activeAction(), nullptr);
        EXPECT_TRUE(p.grilleVue->hasFocus());
    }
}

TEST_F(Accessible, F10LightsTheMenuBarAndTheFocusComesBackToTheBoard) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.window));
    EXPECT_TRUE(p.grilleVue->hasFocus());
    key(Qt::Key_F10);
    EXPECT_EQ(p.MainMenu1->activeAction(), p.mengo);
    // While it is lit, the menu bar takes the keys, so they go to it directly. Return chooses the
    // lit item and starts a game; further down, Escape leaves the bar with nothing chosen.
    QTest::keyClick(p.MainMenu1, Qt::Key_Return);
    EXPECT_EQ(p.state.etat, Phase::inPlay);
    EXPECT_TRUE(waitUntil([&] { return p.grilleVue->hasFocus(); }));
    key(Qt::Key_F10);
    QTest::keyClick(p.MainMenu1, Qt::Key_Escape);
    EXPECT_EQ(p.MainMenu1->activeAction(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return p.grilleVue->hasFocus(); }));
}

namespace {

struct AccessibleNetwork : TwoWindows {
    QSignalSpy redSaid{red.pal->findChild<Accessibility*>(), &Accessibility::announced};
    // Searches everything red has been told since the spy was built, so a sentence counts even if
    // others came after it.
    bool redHeard(const QString& text) {
        return waitUntil([&] {
            for (const QList<QVariant>& args : redSaid)
                if (args.at(0).toString().contains(text)) return true;
            return false;
        });
    }
};

} // namespace

TEST_F(AccessibleNetwork, ThePartnersMoveIsAnnouncedLikeOneMadeHere) {
    pair();
    ASSERT_TRUE(green.dropIn(3));
    EXPECT_TRUE(redHeard("Vert joue colonne 3, ligne 6"));
    // Red's own turn follows, its token offered.
    EXPECT_TRUE(redHeard("Jeton rouge au-dessus de la colonne"));
}

TEST(AccessibleBoxes, TheRealBoxesAnswerEnterAndEscapeAndTheFocusComesBackToTheBoard) {
    QTemporaryDir dir;
    // Built directly, without the Window helper and its scripted dialogs, so that the boxes which
    // open are the real ones.
    Tpal pal(testOptions(dir.path()));
    pal.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pal));
    auto* board = pal.findChild<BoardView*>(QStringLiteral("grilleVue"));
    ASSERT_TRUE(board->hasFocus());
    // Each box, once up, is answered from the keyboard: the keys in turn.
    std::vector<std::pair<Qt::Key, QString>> answers{{Qt::Key_Return, QStringLiteral("Alice")},
                                                     {Qt::Key_Escape, QStringLiteral("Bob")}};
    std::size_t next = 0;
    // The trigger() below returns once both boxes are closed. The timer keeps firing in the event
    // loop the boxes run meanwhile, and that is how they get their answers.
    QTimer robot;
    QObject::connect(&robot, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // Most ticks may find no box up yet. The second condition keeps the index inside the list
        // if more boxes open than there are answers.
        if (!box || next >= answers.size()) return;
        auto* line = box->findChild<QLineEdit*>();
        // The text is set before Escape too, so that "Bob" is really there to be discarded.
        if (line) line->setText(answers[next].second);
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, answers[next].first);
        ++next;
    });
    robot.start(10);
    pal.findChild<QAction*>(QStringLiteral("menpseudos"))->trigger();
    // Both boxes must have appeared and been answered, otherwise the names checked below would
    // prove little.
    EXPECT_EQ(next, 2u);
    // Enter keeps what was typed, Escape the name as it was.
    EXPECT_EQ(pal.game().pseudo(Colour::green), "Alice");
    EXPECT_EQ(pal.game().pseudo(Colour::red), "");
    // What the window gives the focus to when it is active again, as the desktop makes it once
    // the box has gone.
    EXPECT_EQ(pal.focusWidget(), board);
    pal.activateWindow();
    EXPECT_TRUE(waitUntil([&] { return board->hasFocus(); }));
}

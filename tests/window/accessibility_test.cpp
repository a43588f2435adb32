// What the window gives a screen reader, read in the program through Qt's accessibility
// interfaces (the bus itself is tested by tests/accessibility/bus_test.sh).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <string>
#include <vector>

#include "rules/gestion_jeu.h"
#include "support/game_history.h"
#include "support/two_windows.h"
#include "support/window.h"
#include "window/accessibility.h"
#include "window/board_view.h"
#include "window/help_window.h"
#include "window/statistics_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// The members are built in this order for a reason: the folder before the window that uses it, the
// window before the object found in it, and that object before the spy that listens to it.
struct Accessible : ::testing::Test {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;
    Accessibility* a11y = p.window.findChild<Accessibility*>();
    QSignalSpy said{a11y, &Accessibility::announced};

    // Null when the board has no interface or is not a table. `cell` uses the result unchecked, so
    // a test that doubts it has to assert it first.
    QAccessibleTableInterface* table() const {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(p.grilleVue);
        return board ? board->tableInterface() : nullptr;
    }
    // Tests count columns and rows from 1, Qt from 0 and with the row first: cell(4, 6) asks for
    // cellAt(5, 3).
    QString cell(int c, int r) const { return table()->cellAt(r - 1, c - 1)->text(QAccessible::Name); }
    // Every announcement made so far, each once the event that made it is over.
    QStringList announcements() {
        // Turns the event loop for a moment, since an announcement comes after the event that
        // caused it. Without this the newest one would be missing from the list.
        QTest::qWait(1);
        QStringList all;
        for (const QList<QVariant>& args : said)
            all << args.at(0).toString();
        return all;
    }
    // Waits as `announcements` does, and gives an empty string when nothing has been said.
    QString last() {
        const QStringList all = announcements();
        return all.isEmpty() ? QString() : all.last();
    }
    // Sent to the main window itself, whichever control has the focus.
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
    // Green lands at the bottom of column 4, red on top of it in row 5, then green at the bottom
    // of column 3 and red at the bottom of column 5. The cells below are these four and two empty
    // ones.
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
    // Children are numbered row by row from 0, so the cell at row 4, column 2 is number 4 * 7 + 2
    // = 30.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(p.grilleVue)->indexOfChild(one), 4 * 7 + 2);
}

TEST_F(Accessible, TheWinningFourSaySoAndTheScoreRowsGiveTheirValues) {
    w.clickMenu(p.mengo);
    // Green stacks column 1 from row 6 up to row 3 while red puts three in column 2. The seventh
    // token makes the four, which leaves four green tokens and three red ones on the board.
    play(w, "1212121");
    for (int r = 3; r <= 6; ++r)
        EXPECT_EQ(cell(1, r), QStringLiteral("colonne 1, ligne %1 : vert, du quatre gagnant").arg(r));
    EXPECT_EQ(cell(2, 6), "colonne 2, ligne 6 : rouge");
    // The list is searched for a whole string, not a part of one: the move, the win and the score
    // must come together in a single announcement.
    EXPECT_TRUE(
        announcements().contains("Vert joue colonne 1, ligne 3. Vert gagne : colonne 1, lignes 3 à 6. "
                                 "Score : verts 1, rouges 0"))
        << announcements().join(" | ").toStdString();
    // The name joins what the figure counts to the figure itself, since the label's text alone
    // would be read as a bare number.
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
    // The game fills the 42 cells, red playing last in column 1, row 1. One step back is therefore
    // move 41, green's.
    play(w, drawnGame);
    // Only the beginning is compared, which leaves the words after the draw open.
    EXPECT_TRUE(last().startsWith("Rouge joue colonne 1, ligne 1. Égalité")) << last().toStdString();
    w.clickPrev();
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
    // The token starts over column 1, so two steps bring it over column 3. The start of the game
    // and both steps come before the next wait, and are summed up in one announcement.
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(panel->text(QAccessible::Name), "Jeton vert au-dessus de la colonne 3, tombera ligne 6");
    // The columns passed on the way are not said.
    EXPECT_EQ(last().toStdString(), "Nouvelle partie. Jeton vert au-dessus de la colonne 3, tombera ligne 6");
    // Enter drops the token where it stands. Red's is then offered over the same column, where it
    // would land in row 5 because green now holds row 6.
    key(Qt::Key_Return);
    EXPECT_EQ(panel->text(QAccessible::Name), "Jeton rouge au-dessus de la colonne 3, tombera ligne 5");
    EXPECT_EQ(last().toStdString(),
              "Vert joue colonne 3, ligne 6. Jeton rouge au-dessus de la colonne 3, tombera ligne 5");
    // Said where a screen reader reads it: the token has moved, the game has not changed.
    key(Qt::Key_Left);
    EXPECT_EQ(last().toStdString(), "Jeton rouge au-dessus de la colonne 2, tombera ligne 6");
}

TEST_F(Accessible, TheComputerThinkingIsAnnounced) {
    w.clickMenu(p.menordinateur[0]);
    w.clickMenu(p.mengo);
    ASSERT_TRUE(w.dropIn(4));
    // The whole list is searched, not just the last entry: the computer has no delay here and may
    // have answered before the first look.
    EXPECT_TRUE(waitUntil([&] {
        return announcements().contains("Vert joue colonne 4, ligne 6. L'ordinateur réfléchit");
    })) << announcements().join(" | ").toStdString();
    // The column is the computer's choice, so only the words before it are fixed.
    EXPECT_TRUE(waitUntil([&] { return last().startsWith("L'ordinateur joue colonne"); }))
        << last().toStdString();
}

TEST_F(Accessible, WithTheAnalysisOnThePointedColumnsMarkIsSaid) {
    w.clickMenu(p.menanalyse);
    w.clickMenu(p.mengo);
    play(w, "44");
    // Whatever the marks are, the one of the column pointed at is said with it.
    EXPECT_TRUE(waitUntil([&] { return last().contains("colonne 4 : "); })) << last().toStdString();
    key(Qt::Key_Right);
    EXPECT_TRUE(waitUntil([&] {
        // The mark's value is left free but its form is not: a win or a loss in some number of
        // moves, or a draw. The column is repeated in both branches because the bar splits the
        // whole pattern.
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
    // Shortcuts reach only an active window, so the keys below would be lost without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.window));
    // As a keyboard sends them: Alt held around the arrow. The menu bar stays unlit.
    for (auto [arrow, position] : {std::pair{Qt::Key_Left, 2}, std::pair{Qt::Key_Right, 3}}) {
        // Alt pressed and released alone can light a menu bar. Sending both around the arrow
        // checks that a shortcut does not do so and that the board keeps the focus.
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
    // The lit item is an action of the bar itself, so Enter starts the game without opening a
    // menu.
    QTest::keyClick(p.MainMenu1, Qt::Key_Return);
    EXPECT_EQ(p.state.etat, Phase::inPlay);
    EXPECT_TRUE(waitUntil([&] { return p.grilleVue->hasFocus(); }));
    key(Qt::Key_F10);
    // The other way out of the bar: Escape chooses nothing, and the focus must come back all the
    // same.
    QTest::keyClick(p.MainMenu1, Qt::Key_Escape);
    EXPECT_EQ(p.MainMenu1->activeAction(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return p.grilleVue->hasFocus(); }));
}

namespace {

struct AccessibleNetwork : TwoWindows {
    // Listens from the moment both windows are open, so what red says during the pairing is kept
    // as well.
    QSignalSpy redSaid{red.pal->findChild<Accessibility*>(), &Accessibility::announced};
    // Looks through everything red has said so far, since other announcements may follow the one
    // awaited before it is checked. The text may be any part of an announcement.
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
    // Only green's window is touched; red has to learn of the move through the shared folder.
    ASSERT_TRUE(green.dropIn(3));
    // Named by the pseudo the pairing gave.
    EXPECT_TRUE(redHeard("Alice joue colonne 3, ligne 6"));
    // Red's own turn follows, its token offered.
    EXPECT_TRUE(redHeard("Jeton rouge au-dessus de la colonne"));
}

TEST(AccessibleBoxes, TheRealBoxesAnswerEnterAndEscapeAndTheFocusComesBackToTheBoard) {
    QTemporaryDir dir;
    // Built without scripted boxes, so the program's own appear and must be answered while they
    // are up.
    Tpal pal(testOptions(dir.path()));
    pal.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pal));
    auto* board = pal.findChild<BoardView*>(QStringLiteral("grilleVue"));
    ASSERT_TRUE(board->hasFocus());
    // Each box, once up, is answered from the keyboard: the keys in turn.
    std::vector<std::pair<Qt::Key, QString>> answers{{Qt::Key_Return, QStringLiteral("Alice")},
                                                     {Qt::Key_Escape, QStringLiteral("Bob")}};
    std::size_t next = 0;
    QTimer robot;
    // The trigger below does not return while a box is open, so the answers come from this timer,
    // which goes on ticking in the box's own event loop. A tick that finds no box does nothing.
    QObject::connect(&robot, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || next >= answers.size()) return;
        auto* line = box->findChild<QLineEdit*>();
        // Text is typed in both boxes, so that Escape in the second has something to discard:
        // "Bob" must not become red's name.
        if (line) line->setText(answers[next].second);
        // The key goes where a person's would, to the control with the focus, or to the box when
        // none has it.
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, answers[next].first);
        ++next;
    });
    robot.start(10);
    pal.findChild<QAction*>(QStringLiteral("menpseudos"))->trigger();
    // Both boxes came up and each took one answer.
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

TEST_F(Accessible, TheReadingKeysSayTheColumnUnderTheTokenTheWholeBoardAndTheStatus) {
    w.clickMenu(p.mengo);
    play(w, "4435");
    // The token stands over column 5, where the last move was played.
    const struct {
        Qt::Key key;
        const char* said;
    } cases[] = {
        {Qt::Key_C, "colonne 5 : rouge, libre à la ligne 5"},
        {Qt::Key_G, "ligne 6 : colonne 3 vert, colonne 4 vert, colonne 5 rouge. ligne 5 : colonne 4 rouge. "
                    "lignes 1 à 4 vides"},
        {Qt::Key_S, "Au tour de : les verts, coup 5, verts : 2 jetons, score 0, rouges : 2 jetons, score 0, "
                    "adversaire : deux joueurs, dernier coup : rouge, colonne 5, ligne 6."},
    };
    for (const auto& c : cases) {
        key(c.key);
        EXPECT_EQ(last().toStdString(), c.said);
    }
    // One column to the left are two tokens, read from the bottom up: green, then red, with row 4
    // free.
    key(Qt::Key_Left);
    key(Qt::Key_C);
    EXPECT_EQ(last().toStdString(), "colonne 4 : vert, rouge, libre à la ligne 4");
    // Nothing changed in the game.
    EXPECT_EQ(nbcoups(p.state), 4);
}

TEST_F(Accessible, TheBoardsCursorWalksTheCellsAndSaysTheEdges) {
    w.clickMenu(p.mengo);
    play(w, "1");
    // It starts under the token, where it would land; then one cell at a time.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* said;
    } steps[] = {
        {Qt::Key_Right, Qt::ControlModifier, "colonne 1, ligne 5 : vide"},
        {Qt::Key_Down, Qt::ControlModifier, "colonne 1, ligne 6 : vert"},
        {Qt::Key_Down, Qt::ControlModifier, "Bas de la grille. colonne 1, ligne 6 : vert"},
        {Qt::Key_Left, Qt::ControlModifier, "Bord gauche de la grille. colonne 1, ligne 6 : vert"},
        {Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier, "colonne 2, ligne 6 : vide"},
        {Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier, "colonne 2, ligne 5 : vide"},
    };
    for (const auto& s : steps) {
        key(s.key, s.mods);
        EXPECT_EQ(last().toStdString(), s.said);
    }
    // The cursor moves neither the token nor the history.
    EXPECT_EQ(nbcoups(p.state), 1);
    EXPECT_EQ(p.state.poscoup, 1);
    // The cursor now stands in column 2, but C still reads the column under the token.
    key(Qt::Key_C);
    EXPECT_EQ(last().toStdString(), "colonne 1 : vert, libre à la ligne 5");
}

TEST_F(Accessible, EveryRefusedKeySaysWhy) {
    // No game has been started yet, so a column's key has nothing to drop.
    key(Qt::Key_4);
    EXPECT_EQ(last().toStdString(), "Pas de partie en cours : choisissez COMMENCER");
    w.clickMenu(p.mengo);
    // Six tokens of alternating colours fill column 1 without making a four. The game goes on,
    // with the token still over the full column.
    play(w, "111111");
    // The digit names the column, Enter takes the one under the token, and both give the same
    // reason. The history is at its last move, 6, so there is no next one.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* said;
    } refusals[] = {
        {Qt::Key_1, Qt::NoModifier, "Colonne 1 pleine"},
        {Qt::Key_Return, Qt::NoModifier, "Colonne 1 pleine"},
        {Qt::Key_Left, Qt::NoModifier, "Bord gauche de la grille, colonne 1"},
        {Qt::Key_Right, Qt::AltModifier, "Pas de coup suivant : c'est le dernier, coup 6"},
    };
    for (const auto& r : refusals) {
        key(r.key, r.mods);
        EXPECT_EQ(last().toStdString(), r.said);
    }
    // Six steps lead from column 1 to column 7; the seventh is the one refused.
    for (int i = 0; i < 7; ++i)
        key(Qt::Key_Right);
    EXPECT_EQ(last().toStdString(), "Bord droit de la grille, colonne 7");
    EXPECT_EQ(nbcoups(p.state), 6);
}

TEST(AccessibleComputer, ADropOnTheComputersTurnSaysWhoseTurnItIs) {
    QTemporaryDir dir;
    WindowOptions options = testOptions(dir.path());
    // The computer takes its time: the key comes while it is to move.
    options.computerDelayMs = 60'000;
    Window w(options);
    auto* a11y = w.ui.window.findChild<Accessibility*>();
    w.clickMenu(w.ui.menordinateur[0]);
    w.clickMenu(w.ui.mengo);
    ASSERT_TRUE(w.dropIn(4));
    // On a turn of one's own this key would drop a token in column 3.
    QTest::keyClick(&w.ui.window, Qt::Key_3);
    EXPECT_EQ(a11y->announcement().toStdString(), "C'est au tour de l'ordinateur");
    QTest::keyClick(&w.ui.window, Qt::Key_S);
    // Only green's token has been played, so the move being waited for is the second.
    EXPECT_TRUE(a11y->announcement().startsWith("Au tour de : l'ordinateur, les rouges, coup 2"))
        << a11y->announcement().toStdString();
}

TEST_F(Accessible, MenuItemsHaveTheRoleAndStateOfWhatTheyDo) {
    QAccessibleInterface* options = QAccessible::queryAccessibleInterface(p.menoptions);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->role(), QAccessible::PopupMenu);
    EXPECT_EQ(options->text(QAccessible::Name), "OPTIONS");
    // Finds an item's interface by its place among the menu's actions, which relies on the
    // children following the same order.
    const auto itemOf = [](QMenu* menu, QAction* action) {
        QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
        return m->child(static_cast<int>(menu->actions().indexOf(action)));
    };
    // Items of which one at a time is chosen are radio buttons, an option that stands alone is a
    // check box, and an item that opens a submenu has the role and the popup state of a menu.
    const struct {
        QMenu* menu;
        QAction* action;
        QAccessible::Role role;
        bool checkable, checked;
        const char* name;
    } items[] = {
        {p.menoptions, p.menvertsdab, QAccessible::RadioButton, true, true, "Les VERTS commencent"},
        {p.menoptions, p.menrougesdab, QAccessible::RadioButton, true, false, "Les ROUGES commencent"},
        {p.menoptions, p.menanalyse, QAccessible::CheckBox, true, false, "Afficher l'analyse"},
        {p.menoptions, p.mencontrastes, QAccessible::CheckBox, true, false, "Jetons contrastés"},
        {p.menoptions, p.menpseudos, QAccessible::MenuItem, false, false,
         "Choisir les pseudos (mode monoposte)"},
        {p.menoptions, p.menadversaire->menuAction(), QAccessible::PopupMenu, false, false, "Adversaire"},
        {p.menadversaire, p.mendeuxjoueurs, QAccessible::RadioButton, true, true, "Deux joueurs"},
    };
    for (const auto& i : items) {
        QAccessibleInterface* item = itemOf(i.menu, i.action);
        ASSERT_NE(item, nullptr) << i.name;
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), i.name);
        EXPECT_EQ(item->role(), i.role) << i.name;
        EXPECT_EQ(item->state().checkable, i.checkable) << i.name;
        EXPECT_EQ(item->state().checked, i.checked) << i.name;
        EXPECT_EQ(item->state().hasPopup, i.action->menu() != nullptr) << i.name;
    }
    // On, then off: the state follows.
    w.clickMenu(p.menanalyse);
    EXPECT_TRUE(itemOf(p.menoptions, p.menanalyse)->state().checked);
    // The help menu is "?" on screen, "Aide" for a screen reader; a menu out of reach says so.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(p.MainMenu1);
    QAccessibleInterface* help =
        bar->child(static_cast<int>(p.MainMenu1->actions().indexOf(p.menaide->menuAction())));
    EXPECT_EQ(help->text(QAccessible::Name), "Aide");
    EXPECT_EQ(p.menaide->title(), "?");
    // Starting a game puts the options out of reach, so the analysis had to be switched on before
    // this.
    w.clickMenu(p.mengo);
    QAccessibleInterface* optionsItem =
        bar->child(static_cast<int>(p.MainMenu1->actions().indexOf(p.menoptions->menuAction())));
    EXPECT_TRUE(optionsItem->state().disabled);
}

// The names of a cell's header cells. Qt makes a new interface for each header cell asked for and
// keeps none of them: they are registered here so that they can be deleted.
std::vector<std::string> headings(const QList<QAccessibleInterface*>& cells) {
    std::vector<std::string> names;
    for (QAccessibleInterface* cell : cells) {
        // The name is read first, because the next line deletes the interface. The caller's list
        // must not be used afterwards.
        names.push_back(cell->text(QAccessible::Name).toStdString());
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cell));
    }
    return names;
}

TEST_F(Accessible, TheStatisticsAreATableWithHeadingsAndSayWhenCleared) {
    w.clickMenu(p.mengo);
    // A win for green with two players at the board, which is the single game counted in row 0,
    // column 0.
    play(w, "1212121");
    w.clickMenu(p.mengo);
    w.clickMenu(p.menstatistiques);
    auto* box = p.window.findChild<StatisticsBox*>(QStringLiteral("statistiques"));
    ASSERT_NE(box, nullptr);
    auto* table = box->findChild<QTableWidget*>(QStringLiteral("tableStatistiques"));
    ASSERT_NE(table, nullptr);
    QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(table)->tableInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowCount(), 6);
    EXPECT_EQ(t->columnCount(), 4);
    // Rows stand for the opponents and columns for the outcomes, both counted from 0. The last
    // entry is the far corner of a table of 6 by 4.
    const struct {
        int row, column;
        const char* rowHeading;
        const char* columnHeading;
        const char* figure;
    } cells[] = {
        {0, 0, "Deux joueurs", "Gagnées par les verts", "1"},
        {0, 1, "Deux joueurs", "Gagnées par les rouges", "0"},
        {1, 2, "L'ordinateur (débutant)", "Nulles", "0"},
        {5, 3, "Réseau", "Abandonnées", "0"},
    };
    for (const auto& c : cells) {
        QAccessibleTableCellInterface* cell = t->cellAt(c.row, c.column)->tableCellInterface();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(t->cellAt(c.row, c.column)->text(QAccessible::Name).toStdString(), c.figure);
        // Compared as a whole list, so a cell with two headings, or none, fails as well as one
        // with the wrong heading.
        EXPECT_EQ(headings(cell->rowHeaderCells()), std::vector<std::string>{c.rowHeading});
        EXPECT_EQ(headings(cell->columnHeaderCells()), std::vector<std::string>{c.columnHeading});
    }
    // The answer is prepared before the click, because the box asking for it opens during the
    // click.
    w.dialogs->answerYes();
    box->findChild<QPushButton*>(QStringLiteral("effacerStatistiques"))->click();
    EXPECT_EQ(box->shown(0, 0), "0");
    // The table's own name carries the message, so a screen reader says it when the focus comes
    // back there.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(table)->text(QAccessible::Name), "Statistiques effacées");
    EXPECT_TRUE(waitUntil([&] { return table->hasFocus(); }));
}

TEST_F(Accessible, TheHelpIsATextTheCaretMovesThroughWithItsPicturesNamed) {
    key(Qt::Key_F1);
    auto* help = p.window.findChild<HelpWindow*>(QStringLiteral("aide"));
    ASSERT_NE(help, nullptr);
    auto* text = help->findChild<QTextEdit*>(QStringLiteral("texteaide"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name), "Aide d'ALIGNO");
    const QString plain = text->toPlainText();
    // No object in place of a picture: the sentences say what they show.
    EXPECT_FALSE(plain.contains(QChar::ObjectReplacementCharacter));
    for (const char* words :
         {"Image : un coin de la grille", "Image : le jeton à jouer", "Au clavier et avec un lecteur d'écran",
          "C lit la colonne sous le jeton", "lire toute la grille", "dire l'état de la partie"})
        EXPECT_TRUE(plain.contains(QString::fromUtf8(words))) << words;
    // The caret's place in the text is compared, not the scrolling: a view that scrolled without
    // moving it would leave a screen reader on the same line.
    const int start = text->textCursor().position();
    QTest::keyClick(text, Qt::Key_Down);
    const int down = text->textCursor().position();
    QTest::keyClick(text, Qt::Key_PageDown);
    EXPECT_LT(start, down);
    EXPECT_LT(down, text->textCursor().position());
}

TEST_F(Accessible, TheStatusLineAndTheHintNameTheKeysWhileTheKeyboardIsUsed) {
    // Read before any game or key, to be compared with the line shown during play.
    const QString souris = p.labelstatut->text();
    w.clickMenu(p.menordinateur[0]);
    w.clickMenu(p.mengo);
    ASSERT_TRUE(w.dropIn(4));
    // Waits for the computer's reply: two moves played and green's token offered again.
    ASSERT_TRUE(waitUntil([&] { return nbcoups(p.state) == 2 && p.game.offered(Colour::green); }));
    key(Qt::Key_Left);
    EXPECT_EQ(p.labelstatut->text(), "Cliquez ou appuyez sur 1 à 7 · A : analyse · F1 : aide");
    // Back to the computer's turn: the hint names the keys that step through the history.
    w.clickPrev();
    EXPECT_TRUE(p.Paneljeton->caption().contains("Alt+→")) << p.Paneljeton->caption().toStdString();
    // The pointer moved: the words of the pointer again.
    QTest::mouseMove(p.Paneljeton, QPoint(60, 70));
    EXPECT_EQ(p.labelstatut->text(), "Cliquez dans une colonne · A : analyse · F1 : aide");
    EXPECT_TRUE(p.Paneljeton->caption().contains(">")) << p.Paneljeton->caption().toStdString();
    EXPECT_NE(souris, p.labelstatut->text());
}

TEST_F(Accessible, APastedGameIsSummedUpInOneAnnouncement) {
    QGuiApplication::clipboard()->setText(QStringLiteral("1212121"));
    // The spy keeps what was said before the paste too; this count lets the test skip it.
    const auto before = said.count();
    QTest::keyClick(&p.window, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return nbcoups(p.state) == 7; }));
    const QStringList all = announcements();
    const QStringList after = all.mid(before);
    // Seven moves are set up at once, and a separate announcement for each would make this fail.
    EXPECT_EQ(after.size(), 1) << after.join(" | ").toStdString();
    // Not counted for the scores: a game set up, not played.
    EXPECT_EQ(after.value(0).toStdString(),
              "Nouvelle partie. Partie collée : 7 coups. Vert gagne : colonne 1, "
              "lignes 3 à 6. Score : verts 0, rouges 0");
}

/*
 * Plays whole games in the window by clicking menus, columns and history buttons, then compares
 * the game state with what the labels, tokens and menus show. Moves are scripted as strings of
 * column digits, the two colours taking turns from the starter. One menu item, mengo, drives the
 * phases: it starts a game from noGame, asks before abandoning one in play, and leads from
 * gameOver back to noGame. Board cells are addressed by column, then row, with row 6 at the
 * bottom; a winning run is repainted with its own letter. Dialog answers are queued before the
 * click that opens the dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "rules/gestion_jeu.h"
#include "rules/history.h"
#include "support/game_history.h"
#include "support/window.h"
#include "window/board_view.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Leading blanks of the captions that name a player. The pseudo follows, then two spaces and the
// word, so an empty pseudo still leaves "  GAGNE" after these blanks.
const QString blancs = QStringLiteral("              ");
// 42 moves, each column six times. Green starts, so red plays the even moves, and the last one, in
// column 6, both fills the board and wins.
constexpr const char* fillingWin = "571376236345225146673541242612413735415776";

// The member order matters: the window is built from the folder's path and p refers into the
// window, so dir must come first and p last. Destruction runs in reverse, which ends the window
// before its folder is removed.
struct SingleStation : ::testing::Test {
    QTemporaryDir dir;
    Window w{fallingOptions(dir.path())};
    Ui& p = w.ui;
    void start() { w.clickMenu(p.mengo); }
};

} // namespace

TEST_F(SingleStation, CommencerStartsTheGameWithTheShownStarterToMove) {
    start();
    EXPECT_EQ(p.state.etat, Phase::inPlay);
    EXPECT_EQ(p.mengo->text(), "NOUVELLE PARTIE");
    EXPECT_TRUE(p.mengo->isEnabled());
    EXPECT_FALSE(p.mencontexte->menuAction()->isEnabled());
    EXPECT_FALSE(p.menoptions->menuAction()->isEnabled());
    // Before the start the caption announces who begins; once play runs it must be empty.
    EXPECT_EQ(p.Paneljeton->caption(), "");
    EXPECT_TRUE(p.imverte->isVisible());
    EXPECT_FALSE(p.Imrouge->isVisible());
    EXPECT_FALSE(p.imjetonV->isVisible());
    EXPECT_TRUE(p.state.comptescore);
}

// Cells are 47 pixels wide and a token snaps to the left edge of the one under the pointer: x =
// 140 lies in the third column, so left = 2 * 47 = 94. Both tokens move, including the hidden one,
// and no game needs to be running.
TEST_F(SingleStation, TokensFollowThePointerColumnByColumn) {
    const std::pair<int, int> cases[] = {{0, 0}, {46, 0}, {47, 47}, {140, 94}, {282, 282}, {326, 282}};
    for (auto [x, left] : cases) {
        QTest::mouseMove(p.Paneljeton, QPoint(x, 1));
        EXPECT_EQ(p.imverte->x(), left) << x;
        EXPECT_EQ(p.Imrouge->x(), left) << x;
    }
    // These are the last pixels before 7 * 47 = 329, where an eighth column would begin; the token
    // must stay at 6 * 47 = 282.
    for (int x : {327, 328}) {
        QTest::mouseMove(p.Paneljeton, QPoint(x, 1));
        EXPECT_EQ(p.imverte->x(), 282) << x;
    }
}

TEST_F(SingleStation, ATokenFallsOneRowPerPauseToTheLowestFreeCell) {
    start();
    // The log has to exist before the drop, or it would miss the rows the token passes on its way
    // down.
    ColumnLog column(p, 3);
    ASSERT_TRUE(w.dropIn(3));
    expectGreenOpeningIn(w, column, 3);
}

// Green plays column 1 on moves 1, 3, 5 and 7 and so fills rows 6 up to 3, while red puts three
// tokens in column 2. The four winning cells change from "V" to "G".
TEST_F(SingleStation, GreenVerticalWinIsShownOnceWithItsCross) {
    start();
    play(w, "1212121");
    EXPECT_EQ(p.state.etat, Phase::gameOver);
    for (int r = 3; r <= 6; ++r)
        EXPECT_EQ(p.grille.cell(1, r), "G") << r;
    EXPECT_EQ(p.Paneljeton->caption(), blancs + "  GAGNE");
    EXPECT_TRUE(p.imjetonV->isVisible());
    EXPECT_EQ(p.scoreV->text(), "1");
    EXPECT_EQ(p.scoreR->text(), "0");
    // The counts keep what they showed before the run was painted.
    EXPECT_EQ(p.labelnbjetonsV->text(), "4");
    EXPECT_EQ(p.labelnbjetonsR->text(), "3");
    EXPECT_FALSE(p.imverte->isVisible());
    EXPECT_FALSE(p.Imrouge->isVisible());
    EXPECT_TRUE(p.mengo->isEnabled());
    EXPECT_TRUE(p.mencontexte->menuAction()->isEnabled());
    EXPECT_FALSE(p.menoptions->menuAction()->isEnabled());
    const QImage image = p.grilleVue->grab().toImage();
    // Centre of the bottom cell of column 1: 23 is the middle of a 47-pixel cell, and row 6 starts
    // at y = 5 * 47.
    EXPECT_EQ(image.pixelColor(23, 5 * 47 + 23), QColor("#FFFF00"));
}

// The first text typed goes to green and the second to red. Red's moves 2, 4, 6 and 10 land on
// (1,6), (2,5), (3,4) and (4,3); move 8 only raises column 4, together with green's moves 7 and 9,
// so that the last token rests on row 3.
TEST_F(SingleStation, RedDiagonalWinShowsTheRedPseudo) {
    w.dialogs->typeText("Alice");
    w.dialogs->typeText("Bob");
    w.clickMenu(p.menpseudos);
    start();
    play(w, "2132334444");
    EXPECT_EQ(p.state.etat, Phase::gameOver);
    EXPECT_EQ(p.state.gagnant, LineString::diagonale1);
    for (auto [c, r] : {std::pair{1, 6}, {2, 5}, {3, 4}, {4, 3}})
        EXPECT_EQ(p.grille.cell(c, r), "H");
    EXPECT_EQ(p.Paneljeton->caption(), blancs + "Bob  GAGNE");
    EXPECT_TRUE(p.imjetonR->isVisible());
    EXPECT_FALSE(p.imjetonV->isVisible());
    EXPECT_EQ(p.scoreR->text(), "1");
}

TEST_F(SingleStation, FullBoardWithoutFourIsADraw) {
    start();
    play(w, drawnGame);
    const std::string before = w.board();
    EXPECT_EQ(p.state.etat, Phase::gameOver);
    EXPECT_EQ(p.Paneljeton->caption(), "EGALITE");
    EXPECT_EQ(w.board(), before);
    // An empty cell is written as a space, so finding none proves that the board is full.
    EXPECT_EQ(before.find(' '), std::string::npos);
    EXPECT_FALSE(p.imjetonV->isVisible());
    EXPECT_FALSE(p.imjetonR->isVisible());
    EXPECT_EQ(p.scoreV->text(), "0");
    EXPECT_EQ(p.scoreR->text(), "0");
    EXPECT_TRUE(p.mengo->isEnabled());
    // One history entry per token: 7 columns of 6 rows.
    EXPECT_EQ(p.state.listejeu.size(), 42u);
}

// The winning check has to take precedence over the full board: the 42nd token must give red a
// point and not show "EGALITE".
TEST_F(SingleStation, BoardFilledByAWinningMoveIsAWin) {
    start();
    play(w, fillingWin);
    EXPECT_EQ(p.state.etat, Phase::gameOver);
    EXPECT_EQ(p.Paneljeton->caption(), blancs + "  GAGNE");
    EXPECT_EQ(p.scoreR->text(), "1");
}

// Six alternating tokens fill column 1 without a run of four. The seventh move, in column 2,
// leaves an entry ahead after stepping back to position 6, so a refused drop that still cut the
// history would be noticed.
TEST_F(SingleStation, ClickOnAFullColumnChangesNothing) {
    start();
    play(w, "1111112");
    w.clickPrev();
    const std::string board = w.board();
    const auto history = p.state.listejeu;
    const auto joueur = p.state.joueur;
    // True here although no token is placed: the result of dropIn does not tell whether the move
    // was accepted.
    ASSERT_TRUE(w.dropIn(1));
    EXPECT_EQ(w.board(), board);
    EXPECT_EQ(p.state.listejeu, history);
    EXPECT_EQ(p.state.poscoup, 6);
    EXPECT_EQ(p.state.joueur, joueur);
    EXPECT_TRUE(p.btncoupprec->isEnabled());
    EXPECT_TRUE(p.btncoupsuiv->isEnabled());
    EXPECT_TRUE(p.imverte->isVisible() || p.Imrouge->isVisible());
}

// Position n is the board after n tokens, and its parity gives the turn: at 3 of 5, green has
// played 1 and 3, red has played 2, and red is to move. The total from nbcoups stays 5 while
// poscoup moves.
TEST_F(SingleStation, HistoryStepsShowEarlierPositionsAndPassTheTurn) {
    start();
    play(w, "12345");
    EXPECT_TRUE(p.btncoupprec->isEnabled());
    EXPECT_FALSE(p.btncoupsuiv->isEnabled());
    w.clickPrev();
    w.clickPrev();
    EXPECT_EQ(p.state.poscoup, 3);
    EXPECT_EQ(nbcoups(p.state), 5);
    EXPECT_EQ(p.state.joueur, Colour::red);
    EXPECT_TRUE(p.Imrouge->isVisible());
    EXPECT_EQ(p.grille.cell(4, 6), " ");
    EXPECT_EQ(p.grille.cell(3, 6), "V");
    EXPECT_EQ(p.labelnbjetonsV->text(), "2");
    EXPECT_EQ(p.labelnbjetonsR->text(), "1");
    w.clickPrev();
    w.clickPrev();
    EXPECT_EQ(p.state.poscoup, 1);
    // Position 1 is the earliest that can be shown, so stepping back never reaches the empty
    // board.
    EXPECT_FALSE(p.btncoupprec->isEnabled());
    for (int i = 0; i < 4; ++i)
        w.clickNext();
    EXPECT_EQ(p.state.poscoup, 5);
    EXPECT_FALSE(p.btncoupsuiv->isEnabled());
    EXPECT_EQ(p.state.joueur, Colour::red);
}

TEST_F(SingleStation, CountsFollowTheBoardShownThroughTheHistory) {
    start();
    play(w, "433");
    struct Step {
        bool next;
        const char* verts;
        const char* rouges;
    };
    // Each step starts where the previous one ended: from position 3 back to 2 and 1, then forward
    // to 2 and 3. Green owns tokens 1 and 3, red token 2.
    const Step steps[] = {{false, "1", "1"}, {false, "1", "0"}, {true, "1", "1"}, {true, "2", "1"}};
    for (const Step& step : steps) {
        step.next ? w.clickNext() : w.clickPrev();
        EXPECT_EQ(p.labelnbjetonsV->text(), step.verts) << "position " << int(p.state.poscoup);
        EXPECT_EQ(p.labelnbjetonsR->text(), step.rouges) << "position " << int(p.state.poscoup);
    }
}

// Two steps back from 10 lead to position 8, with green to move. The drop discards entries 9 and
// 10 and appends its own as the new ninth. Column 7 already holds move 7 on row 6, so the token
// lands on row 5.
TEST_F(SingleStation, DropFromAnEarlierPositionDropsTheFollowingEntries) {
    start();
    play(w, "1234567123");
    ASSERT_EQ(p.state.listejeu.size(), 10u);
    // A copy, because the drop changes the list it is compared with.
    const auto history = p.state.listejeu;
    w.clickPrev();
    w.clickPrev();
    ASSERT_TRUE(w.dropIn(7));
    EXPECT_EQ(p.state.listejeu.size(), 9u);
    EXPECT_EQ(p.state.poscoup, 9);
    EXPECT_EQ(nbcoups(p.state), 9);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(p.state.listejeu[i], history[i]) << i;
    // The newest entry equals the board now in play; index 8 holds position 9.
    EXPECT_EQ(p.state.listejeu[8], p.state.lignes);
    EXPECT_EQ(p.grille.cell(7, 5), "V");
    EXPECT_FALSE(p.btncoupsuiv->isEnabled());
}

// The phase stays gameOver while earlier positions are shown, so neither token to play appears.
// Going back restores "V" in the winning cells; coming forward paints the run again but must not
// count the win twice.
TEST_F(SingleStation, SteppingBackFromAFinishedGameAndForwardAddsNoPoint) {
    start();
    play(w, "1212121");
    ASSERT_EQ(p.scoreV->text(), "1");
    w.clickPrev();
    EXPECT_EQ(p.state.etat, Phase::gameOver);
    EXPECT_EQ(p.grille.cell(1, 3), " ");
    EXPECT_EQ(p.grille.cell(1, 4), "V");
    EXPECT_FALSE(p.imverte->isVisible());
    EXPECT_FALSE(p.Imrouge->isVisible());
    w.clickNext();
    EXPECT_EQ(p.grille.cell(1, 3), "G");
    EXPECT_EQ(p.Paneljeton->caption(), blancs + "  GAGNE");
    EXPECT_EQ(p.scoreV->text(), "1");
    EXPECT_TRUE(p.imjetonV->isVisible());
}

TEST_F(SingleStation, AbandonAskedAndAnsweredNoChangesNothing) {
    start();
    play(w, "123");
    const std::string board = w.board();
    w.dialogs->answerNo();
    w.clickMenu(p.mengo);
    EXPECT_EQ(w.dialogs->shown().back().text, "ABANDONNER LA PARTIE EN COURS ?");
    EXPECT_EQ(w.dialogs->shown().back().caption, "Confirmation");
    EXPECT_EQ(p.state.etat, Phase::inPlay);
    EXPECT_EQ(w.board(), board);
}

// An abandoned game passes the start to whoever was to move, not simply to the other colour: after
// three tokens that is red.
TEST_F(SingleStation, AbandonKeepsTheColourToMoveAsStarter) {
    start();
    play(w, "123");
    ASSERT_EQ(p.state.joueur, Colour::red);
    w.dialogs->answerYes();
    w.clickMenu(p.mengo);
    EXPECT_EQ(p.state.etat, Phase::noGame);
    EXPECT_EQ(p.state.joueur, Colour::red);
    EXPECT_TRUE(p.menrougesdab->isChecked());
    EXPECT_TRUE(p.imjetonR->isVisible());
    EXPECT_EQ(p.Paneljeton->caption(), blancs + "  COMMENCE");
    EXPECT_EQ(p.mengo->text(), "COMMENCER");
    // Only blanks and line ends remain, so the board was emptied.
    EXPECT_EQ(w.board().find_first_not_of(" \n"), std::string::npos);
    // A starter item sets the starter from it again.
    w.clickMenu(p.menvertsdab);
    EXPECT_EQ(p.state.joueur, Colour::green);
    EXPECT_TRUE(p.imjetonV->isVisible());
}

// Whatever decided it, the checked starter item names the colour that the next COMMENCER lets move
// first, and the game after that one is started by the other colour.
struct StarterCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool redChosen;     // "Les ROUGES commencent" chosen before the first game
    bool computer;      // red played by the computer (beginner)
    // Not read when computer is set; otherwise an empty string selects the game played to its end.
    const char* moves;  // played before the abandon; none: a game played to its end instead
    Colour nextStarter; // shown and starting after the abandon or the end
};

struct StarterShown : ::testing::TestWithParam<StarterCase> {};

// Four stages: choose opponent and starter, end the first game by abandon or win, compare the
// checked item with the expected colour, then start again to see that this colour really moves
// first. Games between two people go on to a second win, to check that the start changes sides.
TEST_P(StarterShown, CheckedStarterItemIsTheColourThatStartsTheNextGame) {
    const StarterCase& c = GetParam();
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;
    if (c.computer) w.clickMenu(p.menordinateur.at(0));
    if (c.redChosen) w.clickMenu(p.menrougesdab);
    w.clickMenu(p.mengo);
    if (c.computer) {
        // The computer's first move, when red starts; the abandon comes on green's turn.
        ASSERT_TRUE(waitUntil([&] { return p.state.joueur == Colour::green; }, 120000));
        w.dialogs->answerYes();
        w.clickMenu(p.mengo);
    } else if (*c.moves) {
        play(w, c.moves);
        w.dialogs->answerYes();
        w.clickMenu(p.mengo);
    } else {
        // Wins for whichever colour starts, since the starter gets every move in column 1.
        play(w, "1212121");
        ASSERT_EQ(p.state.etat, Phase::gameOver);
        // A finished game needs no confirmation, so no answer is queued.
        w.clickMenu(p.mengo);
    }
    ASSERT_EQ(p.state.etat, Phase::noGame);
    QAction* shown = c.nextStarter == Colour::green ? p.menvertsdab : p.menrougesdab;
    QAction* other = shown == p.menvertsdab ? p.menrougesdab : p.menvertsdab;
    EXPECT_TRUE(shown->isChecked());
    EXPECT_FALSE(other->isChecked());
    w.clickMenu(p.mengo);
    EXPECT_EQ(p.state.joueur, c.nextStarter);
    // The script supplies the moves of both colours, which does not suit a game where the computer
    // plays red.
    if (c.computer) return;
    // The game it starts, played to its end, hands the next one to the other colour.
    play(w, "1212121");
    ASSERT_EQ(p.state.etat, Phase::gameOver);
    w.clickMenu(p.mengo);
    EXPECT_TRUE(other->isChecked());
    w.clickMenu(p.mengo);
    EXPECT_EQ(p.state.joueur, c.nextStarter == Colour::green ? Colour::red : Colour::green);
}

// With green starting, "4" leaves red to move and "45" green again, so the next starter depends on
// the number of moves. After a win it depends only on who started.
INSTANTIATE_TEST_SUITE_P(
    Decisions, StarterShown,
    ::testing::Values(StarterCase{"AbandonOnRedsTurnAfterGreenStarted", false, false, "4", Colour::red},
                      StarterCase{"AbandonOnGreensTurnAfterRedStarted", true, false, "4", Colour::green},
                      StarterCase{"AbandonOnGreensTurnOfTheSameStarter", false, false, "45", Colour::green},
                      StarterCase{"AbandonAgainstTheComputerAfterItStarted", true, true, "", Colour::green},
                      StarterCase{"GameWonByGreen", false, false, "", Colour::red},
                      StarterCase{"GameWonByRed", true, false, "", Colour::green}),
    [](const ::testing::TestParamInfo<StarterCase>& c) { return std::string(c.param.name); });

// Starters go green, red, green, then red is shown for the next. The draw alternates the starter
// like a win but leaves the score at 1 to 1.
TEST_F(SingleStation, NextGamesAlternateTheirStarterAndKeepScores) {
    start();
    play(w, "1212121"); // green starts and wins
    w.clickMenu(p.mengo);
    EXPECT_EQ(p.state.etat, Phase::noGame);
    EXPECT_TRUE(p.menrougesdab->isChecked());
    EXPECT_EQ(p.state.joueur, Colour::red);
    EXPECT_TRUE(p.imjetonR->isVisible());
    start();
    EXPECT_TRUE(p.Imrouge->isVisible());
    play(w, "1212121"); // red starts and wins
    EXPECT_EQ(p.scoreR->text(), "1");
    w.clickMenu(p.mengo);
    EXPECT_TRUE(p.menvertsdab->isChecked());
    start();
    EXPECT_EQ(p.state.joueur, Colour::green);
    play(w, drawnGame);
    EXPECT_EQ(p.Paneljeton->caption(), "EGALITE");
    w.clickMenu(p.mengo);
    EXPECT_TRUE(p.menrougesdab->isChecked());
    EXPECT_EQ(p.scoreV->text(), "1");
    EXPECT_EQ(p.scoreR->text(), "1");
    EXPECT_EQ(p.state.gagnant, LineString::none);
}

TEST_F(SingleStation, StarterItemsSetTheStarterShownInPhaseZero) {
    w.clickMenu(p.menrougesdab);
    EXPECT_TRUE(p.menrougesdab->isChecked());
    EXPECT_FALSE(p.menvertsdab->isChecked());
    EXPECT_EQ(p.state.joueur, Colour::red);
    EXPECT_TRUE(p.imjetonR->isVisible());
    EXPECT_FALSE(p.imjetonV->isVisible());
    // Clicking the checked item again keeps it checked.
    w.clickMenu(p.menrougesdab);
    EXPECT_TRUE(p.menrougesdab->isChecked());
    EXPECT_EQ(p.state.joueur, Colour::red);
}

// "Maximilienne!" has 13 characters and keeps its first 10; the blanks around "Bob" are not
// trimmed.
TEST_F(SingleStation, PseudosAreCutToTenCharactersAndCancelKeepsThem) {
    w.dialogs->typeText("Maximilienne!");
    w.dialogs->typeText("  Bob ");
    w.clickMenu(p.menpseudos);
    const auto& shown = w.dialogs->shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Choix des pseudos");
    EXPECT_EQ(shown[0].text, "Pseudo joueur verts (10 car. maxi)");
    EXPECT_EQ(shown[1].text, "Pseudo joueur rouges (10 car. maxi)");
    EXPECT_EQ(p.pseudoV->text(), "Maximilien");
    EXPECT_EQ(p.pseudoR->text(), "  Bob ");
    EXPECT_EQ(p.Paneljeton->caption(), blancs + "Maximilien  COMMENCE");
    // Cancelling and confirming an empty text differ: the first keeps green's pseudo, the second
    // clears red's.
    w.dialogs->cancelInput();
    w.dialogs->typeText("");
    w.clickMenu(p.menpseudos);
    // Third box in all, the first of the second round: it proposes the current pseudo, already
    // cut.
    EXPECT_EQ(w.dialogs->shown()[2].defaut, "Maximilien");
    EXPECT_EQ(p.pseudoV->text(), "Maximilien");
    EXPECT_EQ(p.pseudoR->text(), "");
}

// Chosen at gameOver, when the options menu is still disabled; going back to noGame must enable it
// again.
TEST_F(SingleStation, MonoposteResetsScoresPseudosBoardAndHistory) {
    w.dialogs->typeText("A");
    w.dialogs->typeText("B");
    w.clickMenu(p.menpseudos);
    start();
    play(w, "1212121");
    w.clickMenu(p.menmonoposte);
    EXPECT_TRUE(p.menmonoposte->isChecked());
    EXPECT_EQ(p.pseudoV->text(), "");
    EXPECT_EQ(p.scoreV->text(), "0");
    EXPECT_TRUE(p.state.listejeu.empty());
    EXPECT_EQ(p.state.etat, Phase::noGame);
    EXPECT_EQ(w.board().find_first_not_of(" \n"), std::string::npos);
    EXPECT_TRUE(p.menoptions->menuAction()->isEnabled());
}

// With no game running the window closes at once, so it is shown again for the second half. A
// refusal makes close() return false and leaves the game in play; the menbye item asks as well,
// hence the queued yes.
TEST_F(SingleStation, ClosingAsksOnlyWhileAGameRuns) {
    EXPECT_TRUE(p.window.close());
    p.window.show();
    start();
    play(w, "12");
    w.dialogs->answerNo();
    EXPECT_FALSE(p.window.close());
    EXPECT_EQ(w.dialogs->shown().back().text, "Abandonner la partie en cours ?");
    EXPECT_EQ(p.state.etat, Phase::inPlay);
    w.dialogs->answerYes();
    w.clickMenu(p.menbye);
    EXPECT_FALSE(p.window.isVisible());
    // Nothing of single-station play touches the shared folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

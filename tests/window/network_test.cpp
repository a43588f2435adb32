/*
 * Plays network games between two windows that share one folder and checks both the windows and
 * the files between them. A copy enters its pseudo as a line of Alignoconnectes.txt; a second copy
 * adds its own and empties AlignoJeu.txt, where each move then becomes a line that the other copy
 * finds by polling. What a copy does itself can be checked right after the click, but what the
 * other learns from the files needs waitUntil. Answers to dialogs are queued, so they must be
 * given before the action or the wait that opens the box.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "rules/gestion_jeu.h"
#include "support/game_history.h"
#include "support/shared_folder.h"
#include "support/two_windows.h"
#include "support/window.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

const QString crlf = QStringLiteral("\r\n");
// Compared character for character with the box, so the three spaces before the first line break
// count.
const QString waitingPrompt = QStringLiteral("Aucun adversaire disponible actuellement   \r\n"
                                             "Pour être averti de la connection d'un autre joueur,\r\n"
                                             "entrez un pseudo de 10 caractères maxi");

// The waiting player's pseudo appears twice, in the first line and again in the rule that the
// joiner must choose another one.
QString joinPrompt(const QString& waiting) {
    return waiting +
           QStringLiteral(" est connecté en attente d'un adversaire\r\n"
                          "Pour commencer la partie, entrez un pseudo\r\n"
                          "différent de 10 caractères maxi\r\n"
                          "(c'est-à-dire autre que « ") +
           waiting +
           QStringLiteral(" », et de 10 caractères au plus)\r\n"
                          "Vous avez les rouges\r\n"
                          "Les verts commencent");
}

// Adds nothing to TwoWindows: it groups these tests under their own name and gives Departure a
// fixture to build on.
struct Network : TwoWindows {};

} // namespace

TEST_F(Network, WaitingCopyRegistersItsPseudoAndPollsThePlayersFile) {
    reseau(green, "Alice");
    const auto& shown = green.dialogs->shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Connection");
    EXPECT_EQ(shown[0].text, waitingPrompt);
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\n"));
    Ui& p = green.ui;
    EXPECT_EQ(p.Paneljeton->caption(), "ATTENTE D'UN ADVERSAIRE ");
    EXPECT_EQ(p.pseudoV->text(), "Alice");
    EXPECT_TRUE(p.pseudoV->font().bold());
    // This timer watches for an opponent; Timerjeurezo, checked in later tests, watches for moves
    // once a game has begun.
    EXPECT_TRUE(p.network.TimerRezo->isActive());
    EXPECT_FALSE(p.mengo->isEnabled());
    EXPECT_FALSE(p.menreseau->isEnabled());
    EXPECT_TRUE(green.reachable(p.menmonoposte));
    EXPECT_FALSE(p.imjetonV->isVisible());
    // No colour is given out while waiting: this copy becomes green only when somebody joins.
    EXPECT_EQ(p.state.macouleur, Colour::noColour);
}

// Ten characters is the limit: "Onze-lettre" has 11 and is refused, "Dix-lettre" has exactly 10
// and is accepted.
TEST_F(Network, TooLongOrUnencodablePseudosBringThePromptBack) {
    green.dialogs->typeText("Onze-lettre");
    green.dialogs->typeText("Ŝimon");
    green.dialogs->acknowledge();
    green.dialogs->typeText("Dix-lettre");
    green.clickMenu(green.ui.menreseau);
    // Three prompts and one message: the first pseudo is refused without a word, the second brings
    // a message to acknowledge and then the last prompt.
    EXPECT_EQ(green.dialogs->shown().size(), 4u);
    // Only the character that the file cannot hold is explained.
    EXPECT_EQ(green.dialogs->messages(),
              std::vector<QString>{QStringLiteral("Le caractère « Ŝ » ne peut pas figurer dans un pseudo")});
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Dix-lettre\r\n"));
}

// Cancelling is tried in both roles, first with nobody waiting, then as the joiner of a waiting
// player.
TEST_F(Network, CancellingEitherPromptReturnsToSingleStationWritingNothing) {
    green.dialogs->cancelInput();
    green.clickMenu(green.ui.menreseau);
    EXPECT_TRUE(green.ui.menmonoposte->isChecked());
    EXPECT_FALSE(green.ui.network.TimerRezo->isActive());
    // An absent file reads as "<missing>" and an empty one as "", so this shows that the file was
    // not even created.
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("<missing>"));
    reseau(green, "Alice");
    red.dialogs->cancelInput();
    red.clickMenu(red.ui.menreseau);
    EXPECT_TRUE(red.ui.menmonoposte->isChecked());
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\n"));
    // The game file is made by joining, so a cancelled join must not leave one behind.
    EXPECT_EQ(bytes("AlignoJeu.txt"), QByteArray("<missing>"));
}

// The comparison of pseudos is case-sensitive: "Alice" is refused because it is the waiting one,
// while "alice" passes as a different player.
TEST_F(Network, JoiningCopyNeedsADifferentPseudoAndStartsTheGame) {
    reseau(green, "Alice");
    green.dialogs->acknowledge();
    red.dialogs->typeText("Alice");
    red.dialogs->acknowledge();
    red.dialogs->typeText("alice");
    red.clickMenu(red.ui.menreseau);
    const auto& shown = red.dialogs->shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, joinPrompt("Alice"));
    EXPECT_EQ(shown[1].text, "Ce pseudo est déjà pris par le joueur en attente");
    EXPECT_EQ(shown[2].text, joinPrompt("Alice"));
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nalice\r\n"));
    // Present but empty: the joiner prepares the file before any move is made.
    EXPECT_EQ(bytes("AlignoJeu.txt"), QByteArray(""));
    Ui& r = red.ui;
    EXPECT_EQ(r.state.macouleur, Colour::red);
    EXPECT_EQ(r.state.etat, Phase::inPlay);
    EXPECT_EQ(r.state.joueur, Colour::green);
    EXPECT_EQ(r.pseudoV->text(), "Alice");
    EXPECT_EQ(r.pseudoR->text(), "alice");
    EXPECT_TRUE(r.pseudoR->font().bold());
    EXPECT_EQ(r.Paneljeton->caption(), "PATIENTEZ...");
    // Green moves first, so red is the one that polls for a move; green's own move timer is off
    // further down for the same reason.
    EXPECT_TRUE(r.network.Timerjeurezo->isActive());
    EXPECT_FALSE(r.imverte->isVisible());
    EXPECT_FALSE(r.Imrouge->isVisible());
    EXPECT_FALSE(r.mengo->isEnabled());

    // Green hears of the joiner only at a tick of its own timer, so its side cannot be checked
    // before this wait. The box it opens then takes the answer queued at the start.
    ASSERT_TRUE(waitUntil([&] { return green.ui.state.etat == Phase::inPlay; }));
    EXPECT_EQ(green.dialogs->messages().back(), QStringLiteral("alice vient de se connecter\r\n"
                                                               "Vous pouvez commencer la partie\r\n"
                                                               "Vous avez les verts"));
    Ui& g = green.ui;
    EXPECT_EQ(g.state.macouleur, Colour::green);
    EXPECT_FALSE(g.network.TimerRezo->isActive());
    EXPECT_FALSE(g.network.Timerjeurezo->isActive());
    EXPECT_TRUE(g.imverte->isVisible());
    EXPECT_EQ(g.Paneljeton->caption(), "");
    EXPECT_EQ(g.pseudoR->text(), "alice");
}

TEST_F(Network, WholeGamesWithAlternatingStartersAndRunningScores) {
    pair();
    // Game 1: green starts and wins in column 1.
    playBoth(&green, &red, "1212121");
    EXPECT_EQ(green.ui.state.etat, Phase::gameOver);
    EXPECT_EQ(red.ui.state.etat, Phase::gameOver);
    EXPECT_EQ(green.ui.scoreV->text(), "1");
    EXPECT_EQ(red.ui.scoreV->text(), "1");
    // The winning tokens are marked G instead of their colour. Rows count down to 6 at the bottom,
    // so row 3 holds the fourth token of column 1, the one that won.
    EXPECT_EQ(red.ui.grille.cell(1, 3), "G");
    EXPECT_EQ(red.ui.Paneljeton->caption(), QStringLiteral("              Alice  GAGNE"));
    ASSERT_TRUE(waitUntil([&] { return bytes("AlignoJeu.txt").endsWith("fini\r\n"); }));
    // Seven moves, one line each, and the closing "fini" line make 8.
    EXPECT_EQ(bytes("AlignoJeu.txt").count("\r\n"), 8);
    EXPECT_FALSE(green.ui.network.Timerjeurezo->isActive());
    EXPECT_FALSE(red.ui.network.Timerjeurezo->isActive());
    EXPECT_EQ(red.ui.state.joueur, Colour::green);

    // Game 2: red starts; only the red copy empties the game file.
    green.clickMenu(green.ui.mengo);
    EXPECT_TRUE(green.ui.menrougesdab->isChecked());
    EXPECT_EQ(green.ui.state.etat, Phase::inPlay);
    // Green is already polling while the file still holds the finished game, so those old lines
    // must not be taken for moves of the new one.
    EXPECT_TRUE(bytes("AlignoJeu.txt").endsWith("fini\r\n"));
    EXPECT_TRUE(green.ui.network.Timerjeurezo->isActive());
    EXPECT_EQ(green.ui.Paneljeton->caption(), "PATIENTEZ...");
    red.clickMenu(red.ui.mengo);
    EXPECT_EQ(bytes("AlignoJeu.txt"), QByteArray(""));
    EXPECT_TRUE(red.ui.Imrouge->isVisible());
    // Red has the first move here, so column 7 gets its four tokens and green's three go in column
    // 6.
    playBoth(&red, &green, "7676767");
    EXPECT_EQ(green.ui.scoreR->text(), "1");
    EXPECT_EQ(red.ui.scoreR->text(), "1");
    ASSERT_TRUE(waitUntil([&] { return bytes("AlignoJeu.txt").endsWith("fini\r\n"); }));

    // Game 3: green starts again; a drawn game leaves the scores alone.
    red.clickMenu(red.ui.mengo);
    // As in game 2, the side that waits has clicked first and the side that starts clicks second.
    green.clickMenu(green.ui.mengo);
    playBoth(&green, &red, drawnGame);
    for (Window* w : {&green, &red}) {
        EXPECT_EQ(w->ui.Paneljeton->caption(), "EGALITE");
        EXPECT_EQ(w->ui.scoreV->text(), "1");
        EXPECT_EQ(w->ui.scoreR->text(), "1");
    }
    ASSERT_TRUE(waitUntil([&] { return bytes("AlignoJeu.txt").endsWith("fini\r\n"); }));
    // A draw fills the 42 cells, one line for each move, and "fini" is the 43rd.
    EXPECT_EQ(bytes("AlignoJeu.txt").count("\r\n"), 43);
}

// After three drops it is red's turn, so red's copy is the one offering a token.
TEST_F(Network, HistoryStepsBackWithdrawTheLocalToken) {
    pair();
    playBoth(&green, &red, "123");
    Ui& r = red.ui;
    ASSERT_TRUE(r.Imrouge->isVisible());
    red.clickPrev();
    EXPECT_FALSE(r.Imrouge->isVisible());
    // Position 2 would be green's turn on the board, yet joueur stays red: in network play a step
    // back hides the token without passing the turn.
    EXPECT_EQ(r.state.joueur, Colour::red);
    red.clickNext();
    EXPECT_TRUE(r.Imrouge->isVisible());
}

// One case for each side that can leave, since the two copies reach their waiting state
// differently.
struct DepartureCase {
    const char* name;
    bool greenLeaves;
    const char* leaver;
    // The players file between the two departures: the leaver's line is gone, the stayer's is
    // still there.
    QByteArray linesLeft;
};

struct Departure : Network, ::testing::WithParamInterface<DepartureCase> {};

// The copy that leaves closes its window while the other polls, waiting for its move.
TEST_P(Departure, OpponentLeavingDuringAGameIsAnnouncedAndEndsNetworkPlay) {
    const DepartureCase& c = GetParam();
    pair();
    playBoth(&green, &red, "12");
    // After two drops green is to move and red polls, which suits the case where green leaves. For
    // red to leave, green must drop once more so that green becomes the polling side.
    if (!c.greenLeaves) {
        ASSERT_TRUE(green.dropIn(3));
    }
    Window& leaver = c.greenLeaves ? green : red;
    Window& stayer = c.greenLeaves ? red : green;
    // Closing during a game asks for confirmation; without a Yes the window would stay open.
    leaver.dialogs->answerYes();
    // The leave lets events run: the stayer's ticks are held back until the file has been seen.
    stayer.ui.network.Timerjeurezo->blockSignals(true);
    // Blocked signals leave the timers running but drop their timeouts, so the stayer cannot react
    // and remove its own line before linesLeft is compared.
    stayer.ui.network.lifeTimer->blockSignals(true);
    EXPECT_TRUE(leaver.pal->close());
    EXPECT_EQ(bytes("Alignoconnectes.txt"), c.linesLeft);
    // Queued before the signals come back, because the next tick may open the box announcing the
    // departure.
    stayer.dialogs->acknowledge();
    stayer.ui.network.Timerjeurezo->blockSignals(false);
    stayer.ui.network.lifeTimer->blockSignals(false);
    ASSERT_TRUE(waitUntil([&] { return stayer.ui.menmonoposte->isChecked(); }));
    EXPECT_EQ(stayer.dialogs->messages().back(),
              QString::fromUtf8(c.leaver) +
                  QStringLiteral(" vient de se déconnecter\r\nMode monoposte activé"));
    // The stayer takes its own line out too, so the next copy to arrive finds nobody registered.
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray(""));
    EXPECT_FALSE(stayer.ui.network.Timerjeurezo->isActive());
    EXPECT_EQ(stayer.ui.state.etat, Phase::noGame);
    EXPECT_EQ(stayer.ui.scoreV->text(), "0");
}

INSTANTIATE_TEST_SUITE_P(Network, Departure,
                         ::testing::Values(DepartureCase{"RedLeaves", false, "Bob", "Alice\r\n"},
                                           DepartureCase{"GreenLeaves", true, "Alice", "Bob\r\n"}),
                         [](const ::testing::TestParamInfo<DepartureCase>& param) {
                             // The case name replaces the default index in the test's name; it
                             // must be unique and made of letters, digits or underscores.
                             return std::string(param.param.name);
                         });

TEST_F(Network, ClosingWhileWaitingEmptiesThePlayersFile) {
    reseau(green, "Alice");
    // No answer is queued: a copy that is only waiting closes without a question.
    EXPECT_TRUE(green.pal->close());
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray(""));
}

TEST_F(Network, ClosingAfterAGameKeepsOnlyTheOpponentsLine) {
    pair();
    playBoth(&green, &red, "1212121");
    // Red would notice the departure at its next tick and take its own line out as well.
    red.ui.network.stopPolls();
    EXPECT_TRUE(green.pal->close());
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Bob\r\n"));
}

TEST_F(Network, LeavingThroughTheMenuTakesTheLineOutAndStopsThePoll) {
    reseau(green, "Alice");
    green.clickMenu(green.ui.menmonoposte);
    EXPECT_FALSE(green.ui.network.TimerRezo->isActive());
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray(""));
    // Waiting had disabled this command; leaving must give it back so that the player can enter
    // network play again.
    EXPECT_TRUE(green.ui.menreseau->isEnabled());
    EXPECT_TRUE(green.ui.menoptions->menuAction()->isEnabled());
}

TEST_F(Network, PlayersFileRemovedWhileWaitingEndsNetworkPlay) {
    reseau(green, "Alice");
    ASSERT_TRUE(QFile::remove(file("Alignoconnectes.txt")));
    green.dialogs->acknowledge();
    ASSERT_TRUE(waitUntil([&] { return green.ui.menmonoposte->isChecked(); }));
    EXPECT_EQ(green.dialogs->messages().back(), "Les données réseau sont introuvables");
    EXPECT_FALSE(green.ui.network.TimerRezo->isActive());
    // Leaving normally rewrites the players file without the copy's line; here the missing file
    // must not be created again.
    EXPECT_FALSE(QFile::exists(file("Alignoconnectes.txt")));
}

TEST_F(Network, ThirdCopyFindingTwoPlayersStaysOutOfTheirGame) {
    writeFile("Alignoconnectes.txt", "Alice\r\nBob\r\n");
    // Joining would empty this file, so its made-up line shows whether the third copy touched the
    // game.
    writeFile("AlignoJeu.txt", "x\r\n");
    green.dialogs->acknowledge();
    green.clickMenu(green.ui.menreseau);
    EXPECT_EQ(green.dialogs->messages().back(),
              QStringLiteral("Une partie réseau est déjà en cours\r\nMode monoposte activé"));
    EXPECT_TRUE(green.ui.menmonoposte->isChecked());
    EXPECT_FALSE(green.ui.network.TimerRezo->isActive());
    EXPECT_FALSE(green.ui.network.Timerjeurezo->isActive());
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nBob\r\n"));
    EXPECT_EQ(bytes("AlignoJeu.txt"), QByteArray("x\r\n"));
    EXPECT_TRUE(green.pal->close());
    // A copy that never registered has no line to take out, so its closing must leave both players
    // in place.
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\nBob\r\n"));
}

// The waiting line holds no pseudo, and cancelling must still end the prompt and leave that line
// as it was.
TEST_F(Network, EmptyWaitingLineStillLetsTheJoinerCancel) {
    writeFile("Alignoconnectes.txt", "\r\n");
    red.dialogs->cancelInput();
    red.clickMenu(red.ui.menreseau);
    EXPECT_TRUE(red.ui.menmonoposte->isChecked());
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("\r\n"));
}

// A move that cannot be saved would leave the two boards different, so green undoes it entirely.
// Red fails on its own, at its next poll, and leaves network play.
TEST_F(Network, GameFileThatCannotBeWrittenTakesTheMoveBack) {
    pair();
    // A folder planted under the game file's name makes every save of it fail.
    ASSERT_TRUE(QFile::remove(file("AlignoJeu.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("AlignoJeu.txt"));
    Ui& g = green.ui;
    // Green reads the players file only when the test lets it.
    g.network.partnerWatch->blockSignals(true);
    green.dialogs->acknowledge();
    // The polling copy cannot read a folder as its game file either.
    red.dialogs->acknowledge();
    ASSERT_TRUE(green.dropIn(4));
    // What it means for the player, then the system's reason.
    const QStringList message = green.dialogs->messages().back().split(crlf);
    ASSERT_EQ(message.size(), 2);
    EXPECT_EQ(message[0],
              "Le coup n'a pas pu être transmis : il est annulé, vous pouvez le jouer de nouveau.");
    EXPECT_TRUE(message[1].startsWith("Impossible d'enregistrer le fichier « "));
    EXPECT_TRUE(message[1].contains("AlignoJeu.txt"));
    // Row 6 is the bottom, where the first token of column 4 had landed. The checks below cover
    // the rest of the undo: history, counters, turn, token and label.
    EXPECT_EQ(g.grille.cell(4, 6), " ");
    EXPECT_TRUE(g.state.listejeu.empty());
    EXPECT_EQ(g.state.poscoup, 0);
    EXPECT_EQ(nbcoups(g.state), 0);
    EXPECT_EQ(g.state.joueur, Colour::green);
    EXPECT_TRUE(g.imverte->isVisible());
    EXPECT_EQ(g.labelnbjetonsV->text(), "0");
    // It is still green's turn, so there is no move to poll for.
    EXPECT_FALSE(g.network.Timerjeurezo->isActive());
    ASSERT_TRUE(waitUntil([&] { return red.ui.menmonoposte->isChecked(); }));
    EXPECT_EQ(red.dialogs->messages().back(),
              QStringLiteral("Les données réseau sont invalides\r\nMode monoposte activé"));
    // Red has taken its line out: green, which does not read the players file until its move is
    // made again, is told once it polls.
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray("Alice\r\n"));
    // With the folder gone the name is free again, and the same move can be saved on the second
    // try.
    ASSERT_TRUE(QDir(dir.path()).rmdir("AlignoJeu.txt"));
    green.dialogs->acknowledge();
    ASSERT_TRUE(green.dropIn(4));
    // Given back only after the drop, so that the news of Bob's departure cannot come before the
    // replayed move.
    g.network.partnerWatch->blockSignals(false);
    // One line only: the move that was cancelled has left no trace in the file.
    EXPECT_EQ(bytes("AlignoJeu.txt").count("\r\n"), 1);
    ASSERT_TRUE(waitUntil([&] { return g.isSingleStation(); }));
    EXPECT_EQ(green.dialogs->messages().back(),
              QStringLiteral("Bob vient de se déconnecter\r\nMode monoposte activé"));
    EXPECT_EQ(bytes("Alignoconnectes.txt"), QByteArray(""));
}

/*
 * Drives a Game directly through its operations and checks what it decides: whose turn it is, the
 * counters, the scores, the caption and the tokens on offer. mengo has several effects here: it
 * starts a game when none is in play, puts a finished one away, and gives up one in play if the
 * function passed to it agrees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "rules/gestion_jeu.h"

using namespace aligno;

// The game alone, without a window: what its operations decide.
namespace {

struct GameTest : ::testing::Test {
    Game game;

    GameTest() { game.demarrer(); }
    void play(const std::string& columns) {
        for (char c : columns)
            game.jouer(c - '0');
    }
};

} // namespace

// Five moves in five different columns leave nobody with four in line. After move 5 the starter
// has (5 + 1) / 2 = 3 tokens and the other 5 / 2 = 2.
TEST_F(GameTest, TheMoveCountersFollowWhoeverStarted) {
    for (Colour starter : {Colour::green, Colour::red}) {
        game.choisirPremier(starter);
        game.mengo();
        for (int move = 1; move <= 5; ++move) {
            play(std::string(1, static_cast<char>('0' + move)));
            const int byStarter = (move + 1) / 2;
            const int byOther = move / 2;
            EXPECT_EQ(game.state().nbcoupsV, starter == Colour::green ? byStarter : byOther) << move;
            EXPECT_EQ(game.state().nbcoupsR, starter == Colour::red ? byStarter : byOther) << move;
            EXPECT_EQ(game.nbJetons(starter), byStarter) << move;
        }
        // Gives up the unfinished game, so that the next starter is chosen with none in play.
        game.mengo([] { return true; });
    }
}

TEST_F(GameTest, AWinIsScoredOnceHoweverOftenTheHistoryReachesItAgain) {
    game.mengo();
    play("1212121");
    ASSERT_EQ(game.state().etat, Phase::gameOver);
    EXPECT_EQ(game.score(Colour::green), 1);
    EXPECT_EQ(game.caption(), (Caption{Caption::Says::wins, Colour::green}));
    EXPECT_EQ(game.marker(), Colour::green);
    // One step back from the win and one forward to it, which reaches the end a second time.
    game.parcourir(false);
    game.parcourir(true);
    EXPECT_EQ(game.state().etat, Phase::gameOver);
    EXPECT_EQ(game.score(Colour::green), 1);
    EXPECT_EQ(game.score(Colour::red), 0);
}

TEST_F(GameTest, NouvellePartieAfterAFinishedGameHandsTheFirstMoveToTheOtherColour) {
    game.mengo();
    play("1212121");
    // This call only puts the finished game away: the phase is noGame, with red to start the next
    // one.
    game.mengo();
    EXPECT_EQ(game.starter(), Colour::red);
    EXPECT_EQ(game.state().joueur, Colour::red);
    EXPECT_EQ(game.state().etat, Phase::noGame);
    EXPECT_EQ(game.marker(), Colour::red);
}

TEST_F(GameTest, TheComputerNamesRedAndRedsTokenIsNeverOffered) {
    game.choisirAdversaire(Adversaire::fort);
    EXPECT_EQ(game.pseudo(Colour::red), QStringLiteral("Ordinateur"));
    game.mengo();
    EXPECT_TRUE(game.offered(Colour::green));
    play("4");
    EXPECT_EQ(game.state().joueur, Colour::red);
    EXPECT_FALSE(game.offered(Colour::red));
    // A change of mode brings back two players.
    game.mengo([] { return true; });
    // The mode is already single-station, yet choosing it again resets the opponent and clears the
    // name given to red.
    game.choisirContexte(Mode::singleStation);
    EXPECT_EQ(game.adversaire(), Adversaire::deuxJoueurs);
    EXPECT_EQ(game.pseudo(Colour::red), QString());
}

TEST_F(GameTest, GivingUpTheGameInPlayIsAskedAndCanBeRefused) {
    game.mengo();
    play("44");
    game.mengo([] { return false; });
    EXPECT_EQ(game.state().etat, Phase::inPlay);
    // The second token in column 4 lies on row 5, above green's on row 6; it is still there after
    // the refusal.
    EXPECT_EQ(game.grille().cell(4, 5), "R");
    game.mengo([] { return true; });
    EXPECT_EQ(game.state().etat, Phase::noGame);
    EXPECT_EQ(game.grille().cell(4, 6), " ");
    EXPECT_TRUE(game.commands().goCommencer);
}

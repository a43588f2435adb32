/*
 * Drives a real Game through pairing, moves, browsing and the wait between games, and checks the
 * rules it keeps when moves also come from a partner. The fixture hands the game a transport that
 * records what is sent and can refuse it, and gathers the announced moves in `moves`. A test pairs
 * first, since that fixes the colour this copy plays, then drops tokens and compares the position,
 * the lists sent and the moves told.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "recording_transport.h"
#include "rules/gestion_jeu.h"

using namespace aligno;
using aligno::test::RecordingTransport;

// The rules of network play that the game itself keeps, against a transport of the test's own.
namespace {

struct NetworkRules : ::testing::Test {
    Game game;
    RecordingTransport partner;
    std::vector<Move> moves;

    NetworkRules() {
        game.setTransport(&partner);
        game.demarrer();
        QObject::connect(&game, &Game::moved, [this](const Move& m) { moves.push_back(m); });
    }
    // Members are destroyed in reverse order, `partner` before `game`, so the game must let go of
    // the transport first or it would keep a pointer to a destroyed object.
    ~NetworkRules() override { game.setTransport(nullptr); }
    // Network play chosen and paired, this copy playing `mine`; green starts.
    void pair(Colour mine) {
        game.choisirContexte(Mode::network);
        game.apparier(mine);
    }
    // Moves alternately from green: this copy's own by `jouer`, the partner's as received.
    void play(const std::string& columns) {
        // The turn is read again for each column, since a move passes it on: with green as own
        // colour, "4321" goes person, partner, person, partner.
        for (char c : columns)
            game.jouer(c - '0',
                       game.state().joueur == game.state().macouleur ? PlayedBy::person : PlayedBy::partner);
    }
    bool offersOnly(Colour c) const { return game.offered(c) && !game.offered(other(c)); }
};

} // namespace

TEST_F(NetworkRules, APairingStartsTheFirstGameWithThePairingsPseudosAndOffersOnlyOwnToken) {
    pair(Colour::green);
    EXPECT_NE(std::find(partner.calls.begin(), partner.calls.end(), "connecter"), partner.calls.end());
    EXPECT_EQ(game.state().etat, Phase::inPlay);
    EXPECT_EQ(game.pseudo(Colour::green), QStringLiteral("Alice"));
    EXPECT_EQ(game.pseudo(Colour::red), QStringLiteral("Bob"));
    EXPECT_TRUE(offersOnly(Colour::green));
    game.jouer(4);
    EXPECT_FALSE(game.offered(Colour::green));
    EXPECT_FALSE(game.offered(Colour::red)) << "the partner's token is never offered here";
}

TEST_F(NetworkRules, OwnMovesAreSentWithTheGameSoFarAndThePartnersAreNeverSentBack) {
    pair(Colour::green);
    play("4321");
    // Green's moves are the first and the third, so the lists sent hold one and three positions,
    // the partner's reply included in the second.
    ASSERT_EQ(partner.sent.size(), 2u);
    EXPECT_EQ(partner.sent[0].size(), 1u);
    EXPECT_EQ(partner.sent[1].size(), 3u);
    EXPECT_EQ(partner.sent[1],
              std::vector<std::string>(game.state().listejeu.begin(), game.state().listejeu.begin() + 3));
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[1].by, PlayedBy::partner);
    EXPECT_EQ(nbcoups(game.state()), 4);
    EXPECT_TRUE(offersOnly(Colour::green));
}

TEST_F(NetworkRules, AMoveThatCannotBeSentIsTakenBackUntoldAndTheSamePlayerMayDropAgain) {
    pair(Colour::green);
    partner.refuse = true;
    // The transport runs the `undo` it was handed and then answers false; board, history and turn
    // must all be as before the drop.
    game.jouer(4);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(game.grille().cell(4, 6), " ");
    EXPECT_TRUE(game.state().listejeu.empty());
    EXPECT_EQ(game.state().joueur, Colour::green);
    EXPECT_TRUE(offersOnly(Colour::green));
    partner.refuse = false;
    game.jouer(4);
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(game.grille().cell(4, 6), "V");
}

TEST_F(NetworkRules, ThePartnersFinalMoveEndsTheGameAndLeavesItTheColourToMove) {
    pair(Colour::red);
    // Green drops in column 1 on moves 1, 3, 5 and 7, which makes four in a column, while red
    // fills column 2.
    play("1212121");
    ASSERT_EQ(moves.size(), 7u);
    EXPECT_EQ(moves.back().by, PlayedBy::partner);
    ASSERT_TRUE(moves.back().outcome);
    EXPECT_EQ(*moves.back().outcome, Outcome::greenWon);
    EXPECT_EQ(game.state().etat, Phase::gameOver);
    EXPECT_EQ(game.state().joueur, Colour::green);
    EXPECT_EQ(game.score(Colour::green), 1);
}

TEST_F(NetworkRules, ThePartnersMoveIsPlayedFromTheLatestPositionWhicheverIsShown) {
    pair(Colour::red);
    play("44");
    // One step back hides red's token at column 4, row 5. Finding it again after the next move
    // shows that the move was added to the latest position, not to the one shown.
    game.parcourir(false);
    ASSERT_EQ(game.state().poscoup, 1);
    EXPECT_FALSE(game.offered(Colour::red)) << "a copy shown an earlier position offers nothing";
    play("3");
    EXPECT_EQ(game.state().poscoup, 3);
    EXPECT_EQ(game.grille().cell(4, 5), "R");
    EXPECT_EQ(game.grille().cell(3, 6), "V");
}

TEST_F(NetworkRules, NoTokenIsOfferedWhileThePartnerHasNotSeenTheEndOfTheLastGame) {
    pair(Colour::green);
    partner.awaitingFini = true;
    // The transport does not announce that its answer changed, so the offer has to be worked out
    // again by this call.
    game.afficherjetons();
    EXPECT_FALSE(game.offered(Colour::green));
    partner.awaitingFini = false;
    game.afficherjetons();
    EXPECT_TRUE(offersOnly(Colour::green));
}

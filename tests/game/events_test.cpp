/*
 * Records the signals a Game emits and compares them with the state it is in. Heard stores them in
 * order of arrival, GameEvents joins one to a started game, and the two parameterised suites run
 * the same checks over several endings and several ways of leaving. The signals arrive during the
 * call that causes them, so a test can look at the records as soon as jouer, parcourir or mengo
 * returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"

using namespace aligno;

// What the game tells of its moves, steps and games, without a window.
namespace {

// The connections hold `this`, so a Heard has to stay where it was built, neither copied nor
// moved, for as long as the game may emit. Moves and steps are stored by value, since the
// references a signal passes need not outlive it.
struct Heard {
    explicit Heard(Game& game) {
        QObject::connect(&game, &Game::moved, [this](const Move& m) { moves.push_back(m); });
        QObject::connect(&game, &Game::stepped, [this](const Step& s) { steps.push_back(s); });
        QObject::connect(&game, &Game::gameStarted, [this] { ++started; });
        QObject::connect(&game, &Game::gameAbandoned, [this] { ++abandoned; });
    }
    std::vector<Move> moves;
    std::vector<Step> steps;
    int started = 0;
    int abandoned = 0;
};

// `game` is declared before `heard`, which connects to it while being built. demarrer runs after
// both, so anything it emitted would be recorded too.
struct GameEvents : ::testing::Test {
    Game game;
    Heard heard{game};
    GameEvents() { game.demarrer(); }
    void play(const std::string& columns) {
        for (char c : columns)
            game.jouer(c - '0');
    }
};

struct Finish {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    const char* columns;
    int column, row; // the last move's cell
    Colour colour;
    Outcome outcome;
};

// The last move of each row has to win: the test expects a winning cell there, so a draw would not
// fit.
class AFinishingMove : public GameEvents, public ::testing::WithParamInterface<Finish> {};

} // namespace

TEST_P(AFinishingMove, IsAppliedAtOnceAndToldOnceWithItsCellAndItsOutcome) {
    const Finish& f = GetParam();
    game.mengo();
    const std::string columns = f.columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        game.jouer(columns[i] - '0');
        // Exactly one more move told for each call, neither none nor two.
        ASSERT_EQ(heard.moves.size(), i + 1);
        // Taken again at each turn of the loop, because the next push_back may move the vector's
        // elements.
        const Move& m = heard.moves.back();
        // Already in the table (crossed when it wins), recorded and counted when it is told.
        const bool wins = i + 1 == columns.size();
        // A winning token is read back as G or H, another as V or R. With "1212121" the first six
        // cells give V and R in turn and the seventh gives G.
        const char* code = m.colour == Colour::green ? (wins ? "G" : "V") : (wins ? "H" : "R");
        EXPECT_EQ(game.grille().cell(m.column, m.row), code) << i;
        EXPECT_EQ(game.state().listejeu.size(), i + 1);
        EXPECT_EQ(m.by, PlayedBy::person);
        EXPECT_TRUE(m.counted);
        EXPECT_FALSE(m.setUp);
        if (i + 1 < columns.size()) {
            EXPECT_FALSE(m.outcome) << i;
            EXPECT_NE(game.state().joueur, m.colour) << "the turn has passed at move " << i + 1;
        }
    }
    const Move& last = heard.moves.back();
    EXPECT_EQ(last.column, f.column);
    EXPECT_EQ(last.row, f.row);
    EXPECT_EQ(last.colour, f.colour);
    ASSERT_TRUE(last.outcome);
    EXPECT_EQ(*last.outcome, f.outcome);
    EXPECT_EQ(game.state().etat, Phase::gameOver);
    EXPECT_EQ(game.score(f.colour), 1);
    EXPECT_TRUE(heard.steps.empty());
}

// Green starts and row 6 is the lowest. "1212121" puts green in column 1 at rows 6, 5, 4 and 3. In
// "12123252" green strays to columns 3 and 5 while red fills column 2 up to row 3. "1122334" lays
// green along row 6 from column 1 to 4, with red on top.
INSTANTIATE_TEST_SUITE_P(
    Ends, AFinishingMove,
    ::testing::Values(Finish{"GreenInAColumn", "1212121", 1, 3, Colour::green, Outcome::greenWon},
                      Finish{"RedInAColumn", "12123252", 2, 3, Colour::red, Outcome::redWon},
                      Finish{"GreenInARow", "1122334", 4, 6, Colour::green, Outcome::greenWon}),
    [](const ::testing::TestParamInfo<Finish>& p) { return std::string(p.param.name); });

TEST_F(GameEvents, AStepIsToldAsAStepWithTheOutcomeItShowsAndNeverAsAMove) {
    game.mengo();
    play("1212121");
    ASSERT_EQ(heard.moves.size(), 7u);
    game.parcourir(false);
    game.parcourir(false);
    game.parcourir(true);
    game.parcourir(true);
    EXPECT_EQ(heard.moves.size(), 7u);
    ASSERT_EQ(heard.steps.size(), 4u);
    // From the end at move 7, two steps back and two forward reach 6, 5, 6 and 7. Only the last
    // shows the finished position again, so it alone carries an outcome.
    const std::uint8_t at[] = {6, 5, 6, 7};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(heard.steps[i].poscoup, at[i]);
        EXPECT_EQ(heard.steps[i].outcome.has_value(), i == 3) << i;
    }
    EXPECT_EQ(*heard.steps[3].outcome, Outcome::greenWon);
    EXPECT_EQ(game.score(Colour::green), 1);
}

TEST_F(GameEvents, AGameSetUpIsToldMoveByMoveAsSetUpAndNeverCounted) {
    ASSERT_TRUE(game.rejouer({1, 2, 1, 2, 1, 2, 1}));
    ASSERT_EQ(heard.moves.size(), 7u);
    for (const Move& m : heard.moves) {
        EXPECT_TRUE(m.setUp);
        EXPECT_FALSE(m.counted);
    }
    // The win is still told as an outcome. It is `counted` that keeps it out of the score, and
    // Statistics tests the same field.
    ASSERT_TRUE(heard.moves.back().outcome);
    EXPECT_EQ(game.score(Colour::green), 0);
}

namespace {

struct Leave {
    const char* name;
    const char* columns; // played before leaving
    std::function<void(Game&)> leave;
    // How many times gameAbandoned is expected, 0 or 1.
    int abandoned;
};

class LeavingAGame : public GameEvents, public ::testing::WithParamInterface<Leave> {};

} // namespace

TEST_P(LeavingAGame, IsToldAbandonedOnlyWithMovesPlayedAndBeforeTheModeChanges) {
    const Leave& c = GetParam();
    game.mengo();
    // One start, from mengo: demarrer in the fixture tells none.
    EXPECT_EQ(heard.started, 1);
    play(c.columns);
    // Notes the mode at the moment of the signal, not after it: Statistics picks the opponent to
    // count from the game's mode and must still find the old one.
    std::vector<bool> singleStationWhenTold;
    QObject::connect(&game, &Game::gameAbandoned,
                     [&] { singleStationWhenTold.push_back(game.isSingleStation()); });
    c.leave(game);
    EXPECT_EQ(heard.abandoned, c.abandoned);
    // One `true` for each abandon expected, so an empty list when none is.
    EXPECT_EQ(singleStationWhenTold, std::vector<bool>(std::size_t(c.abandoned), true));
    // Leaving starts nothing new, even through mengo: the count stays at the first start.
    EXPECT_EQ(heard.started, 1);
}

// The function given to mengo answers whether to give the game up. Choosing the network asks
// nothing, and a game that has reached its end is left without an abandon.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingAGame,
    ::testing::Values(Leave{"GivenUp", "44", [](Game& g) { g.mengo([] { return true; }); }, 1},
                      Leave{"NotGivenUp", "44", [](Game& g) { g.mengo([] { return false; }); }, 0},
                      Leave{"GivenUpBeforeAnyMove", "", [](Game& g) { g.mengo([] { return true; }); }, 0},
                      Leave{"NetworkChosen", "4", [](Game& g) { g.choisirContexte(Mode::network); }, 1},
                      Leave{"AfterItsEnd", "1212121", [](Game& g) { g.mengo(); }, 0}),
    [](const ::testing::TestParamInfo<Leave>& p) { return std::string(p.param.name); });

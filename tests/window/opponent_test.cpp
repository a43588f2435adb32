#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "opponent/opponent.h"
#include "opponent/solver_worker.h"
#include "rules/gestion_jeu.h"
#include "rules/notation.h"
#include "solver/from_grille.h"
#include "solver/position.h"
#include "solver/solver.h"
#include "support/window.h"
#include "window/analysis_view.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

const QString blancs = QStringLiteral("              ");
const QString patientez = QStringLiteral("PATIENTEZ...");

// The computer's searches take a while on a slow or sanitized build.
constexpr int kSearchMs = 120000;

struct Computer : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<Window> window;
    Ui* pal = nullptr;
    // The computer's searches begun since the window opened.
    std::uint64_t searches = 0;

    void open(int delayMs = 0) {
        WindowOptions options = testOptions(dir.path());
        options.computerDelayMs = delayMs;
        window = std::make_unique<Window>(options);
        pal = &window->ui;
        searches = 0;
        QObject::connect(&pal->opponent, &Opponent::moveSearchBegun, &pal->window, [this] { ++searches; });
        // The pointer left by the previous test may stand where the first drop aims: a move to the
        // same place would not reach the panel.
        QTest::mouseMove(pal->Paneljeton, QPoint(2, 70));
    }
    Window& w() { return *window; }
    Ui& p() { return *pal; }
    const Opponent& o() { return pal->opponent; }
    void choose(int level) {
        w().clickMenu(level < 0 ? p().mendeuxjoueurs : p().menordinateur.at(std::size_t(level)));
    }
    void redStarts() { w().clickMenu(p().menrougesdab); }
    void start() { w().clickMenu(p().mengo); }
    // Waits until green is to move again or the game is over.
    bool computerAnswers() {
        return waitUntil([&] { return p().state.joueur == Colour::green || p().state.etat != Phase::inPlay; },
                         kSearchMs);
    }
    // Lets events run for a while, for results that must not come.
    void idle(int ms) {
        waitUntil([] { return false; }, ms);
    }
    std::size_t recorded() const { return pal->state.listejeu.size(); }
};

// The first open column in the order given: a person playing without looking ahead.
int firstOpen(const Ui& p, const char* order) {
    for (const char* c = order; *c; ++c)
        if (p.grille.cell(*c - '0', 1) == " ") return *c - '0';
    return 0;
}

} // namespace

TEST_F(Computer, OptionsHoldTheOpponentChoiceAndTheAnalysisAfterThePseudos) {
    open();
    QStringList items;
    for (QAction* a : p().menadversaire->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{"Deux joueurs", "L'ordinateur (débutant)", "L'ordinateur (moyen)",
                                  "L'ordinateur (fort)", "L'ordinateur (parfait)"}));
    for (QAction* a : p().menadversaire->actions()) {
        EXPECT_TRUE(a->isCheckable());
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    EXPECT_TRUE(p().mendeuxjoueurs->isChecked());
    EXPECT_TRUE(p().menanalyse->isCheckable());
    EXPECT_FALSE(p().menanalyse->isChecked());
    // A radio group: one level at a time, and a click on the checked one keeps it.
    choose(2);
    choose(2);
    EXPECT_TRUE(p().menordinateur[2]->isChecked());
    EXPECT_FALSE(p().mendeuxjoueurs->isChecked());
    EXPECT_EQ(o().adversaire(), Adversaire::fort);
}

TEST_F(Computer, ALevelNamesRedOrdinateurAndDeuxJoueursBringsBackTheRedPlayersName) {
    open();
    redStarts();
    w().dialogs->typeText("Alice");
    w().dialogs->typeText(QStringLiteral("Éloïse"));
    w().clickMenu(p().menpseudos);
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        choose(level);
        EXPECT_EQ(p().pseudoR->text(), "Ordinateur");
        EXPECT_EQ(p().Paneljeton->caption(), blancs + "Ordinateur  COMMENCE");
        choose(-1);
        EXPECT_EQ(p().pseudoR->text(), QStringLiteral("Éloïse"));
        EXPECT_EQ(p().Paneljeton->caption(), blancs + QStringLiteral("Éloïse  COMMENCE"));
    }
    // While the computer plays red, the pseudos command names the red player of two-player games:
    // the computer keeps its name, and the one typed comes back with Deux joueurs.
    choose(3);
    w().dialogs->typeText("Alice");
    w().dialogs->typeText("Bob");
    w().clickMenu(p().menpseudos);
    ASSERT_FALSE(w().dialogs->shown().empty());
    EXPECT_EQ(w().dialogs->shown().back().defaut, QStringLiteral("Éloïse"));
    EXPECT_EQ(p().pseudoR->text(), "Ordinateur");
    EXPECT_EQ(o().adversaire(), Adversaire::parfait);
    choose(-1);
    EXPECT_EQ(p().pseudoR->text(), "Bob");
}

TEST_F(Computer, AChangeOfOpponentStartsANewMatch) {
    open();
    start();
    play(w(), "1212121");
    ASSERT_EQ(p().scoreV->text(), "1");
    w().clickMenu(p().mengo);
    choose(0);
    EXPECT_EQ(p().scoreV->text(), "0");
    EXPECT_EQ(p().scoreR->text(), "0");
    // The same opponent chosen again keeps the match.
    choose(-1);
    start();
    play(w(), "1212121");
    ASSERT_EQ(p().scoreR->text(), "1");
    w().clickMenu(p().mengo);
    choose(-1);
    EXPECT_EQ(p().scoreR->text(), "1");
}

TEST_F(Computer, AChangeOfModeBringsBackTwoPlayersWithoutTheAnalysis) {
    open();
    choose(1);
    w().clickMenu(p().menanalyse);
    ASSERT_TRUE(p().menanalyse->isChecked());
    w().clickMenu(p().menmonoposte);
    EXPECT_TRUE(p().mendeuxjoueurs->isChecked());
    EXPECT_FALSE(p().menanalyse->isChecked());
    EXPECT_EQ(p().pseudoR->text(), "");
    start();
    EXPECT_TRUE(p().imverte->isVisible());
    w().dropIn(4);
    // Two players again: red's token is offered.
    EXPECT_TRUE(p().Imrouge->isVisible());
    EXPECT_TRUE(p().analyse->empty());
}

// A whole game against each level, the person playing green without looking ahead.
struct WholeGame : Computer, ::testing::WithParamInterface<int> {};

TEST_P(WholeGame, EndsRecordedAsForTwoPlayersTheComputerMovingOnceAfterEachMove) {
#ifdef ALIGNO_SAMPLED
    // A checked build searches ten times slower: one level is enough there.
    if (GetParam() != 3) GTEST_SKIP() << "one level in checked builds";
#endif
    open();
    choose(GetParam());
    start();
    // Every move shown, in order: the drops.
    std::string drops;
    QObject::connect(&p().window, &Tpal::moveShown, &p().window,
                     [&](const Move& m) { drops += tokenCode(m.colour); });
    while (p().state.etat == Phase::inPlay) {
        ASSERT_TRUE(p().imverte->isVisible());
        EXPECT_FALSE(p().Imrouge->isVisible());
        ASSERT_TRUE(w().dropIn(firstOpen(p(), "1234567")));
        if (p().state.etat != Phase::inPlay) break;
        EXPECT_FALSE(p().imverte->isVisible());
        EXPECT_FALSE(p().Imrouge->isVisible());
        EXPECT_EQ(p().Paneljeton->caption(), patientez);
        ASSERT_TRUE(computerAnswers());
        if (p().state.etat == Phase::inPlay) {
            EXPECT_EQ(p().Paneljeton->caption(), "");
        }
    }
    idle(100);
    const GameState& s = p().state;
    EXPECT_EQ(s.etat, Phase::gameOver);
    ASSERT_EQ(drops.size(), recorded());
    for (std::size_t i = 0; i < drops.size(); ++i)
        EXPECT_EQ(drops[i], i % 2 ? 'R' : 'V') << "drop " << i << " of " << drops;
    EXPECT_EQ(s.poscoup, recorded());
    EXPECT_EQ(nbcoups(s), recorded());
    EXPECT_EQ(s.nbcoupsR, recorded() / 2);
    const QString caption = p().Paneljeton->caption();
    if (caption == "EGALITE") {
        EXPECT_EQ(recorded(), 42u);
        EXPECT_EQ(p().scoreV->text() + p().scoreR->text(), "00");
    } else if (s.joueur == Colour::green) {
        EXPECT_EQ(caption, blancs + "Ordinateur  GAGNE");
        EXPECT_EQ(p().scoreR->text(), "1");
        EXPECT_EQ(p().scoreV->text(), "0");
        EXPECT_TRUE(p().imjetonR->isVisible());
    } else {
        EXPECT_EQ(caption, blancs + "  GAGNE");
        EXPECT_EQ(p().scoreV->text(), "1");
        EXPECT_EQ(p().scoreR->text(), "0");
    }
    // The next game: red starts it, so the computer moves first.
    w().clickMenu(p().mengo);
    EXPECT_TRUE(p().menrougesdab->isChecked());
    start();
    EXPECT_EQ(p().Paneljeton->caption(), patientez);
    EXPECT_FALSE(p().imverte->isVisible());
    ASSERT_TRUE(computerAnswers());
    EXPECT_EQ(recorded(), 1u);
    EXPECT_EQ(s.nbcoupsR, 1);
    EXPECT_TRUE(p().imverte->isVisible());
}

std::string levelName(const ::testing::TestParamInfo<int>& level) {
    static const char* const names[] = {"debutant", "moyen", "fort", "parfait"};
    return names[level.param];
}

INSTANTIATE_TEST_SUITE_P(Levels, WholeGame, ::testing::Values(0, 1, 2, 3), levelName);

TEST_F(Computer, FromAnEarlierPositionThePersonPlaysOnAndTheComputerAnswers) {
    open();
    choose(3);
    start();
    for (int c : {1, 1, 1}) {
        ASSERT_TRUE(w().dropIn(c));
        ASSERT_TRUE(computerAnswers());
    }
    ASSERT_EQ(recorded(), 6u);
    // Back to position 5, red to move: an earlier position, where the computer does not move.
    w().clickPrev();
    EXPECT_EQ(p().state.joueur, Colour::red);
    EXPECT_FALSE(p().Imrouge->isVisible());
    EXPECT_FALSE(p().imverte->isVisible());
    EXPECT_EQ(p().Paneljeton->caption(), "Avancez avec > ou reculez avec <");
    idle(200);
    EXPECT_EQ(recorded(), 6u);
    EXPECT_EQ(p().state.poscoup, 5);
    // Back to position 2, green to move: the person plays on, the later moves are forgotten.
    for (int i = 0; i < 3; ++i)
        w().clickPrev();
    ASSERT_EQ(p().state.poscoup, 2);
    const std::string before = p().state.listejeu[1];
    ASSERT_TRUE(w().dropIn(7));
    ASSERT_TRUE(computerAnswers());
    EXPECT_EQ(recorded(), 4u);
    EXPECT_EQ(p().state.poscoup, 4);
    EXPECT_EQ(p().state.listejeu[1], before);
    EXPECT_EQ(p().grille.cell(7, 6), "V");
    EXPECT_EQ(p().state.listejeu.back(), p().state.lignes);
    EXPECT_FALSE(p().btncoupsuiv->isEnabled());
}

// Cancelled searches: the computer's move is found at once, then held until the delay ends; what
// happens in between must leave it unplayed.
TEST_F(Computer, SteppingBackWhileItThinksLeavesNoStaleMove) {
    open(300);
    choose(3);
    start();
    ASSERT_TRUE(w().dropIn(4));
    ASSERT_TRUE(computerAnswers());
    ASSERT_TRUE(w().dropIn(4));
    ASSERT_TRUE(o().thinking());
    w().clickPrev();
    EXPECT_FALSE(o().thinking());
    EXPECT_EQ(p().Paneljeton->caption(), "");
    idle(600);
    EXPECT_EQ(recorded(), 3u);
    EXPECT_EQ(p().state.poscoup, 2);
    // Forward again to the latest position: the computer thinks anew and moves there.
    w().clickNext();
    EXPECT_EQ(p().Paneljeton->caption(), patientez);
    ASSERT_TRUE(computerAnswers());
    EXPECT_EQ(recorded(), 4u);
}

TEST_F(Computer, SearchesWithEveryProcessorButOne) {
    open();
    EXPECT_EQ(o().searchThreads(), workerThreads(availableCores()));
}

// The position the computer is thinking about comes back, by a step forward or by the same move
// played again: the search begun for it gives the answer, no other one begins.
TEST_F(Computer, ItsPositionComingBackDuringItsThinkFindsTheSameSearch) {
    for (bool sameMove : {false, true}) {
        SCOPED_TRACE(sameMove ? "the same move again" : "a step forward");
        open(300);
        choose(3);
        start();
        ASSERT_TRUE(w().dropIn(4));
        ASSERT_TRUE(computerAnswers());
        ASSERT_TRUE(w().dropIn(4));
        ASSERT_TRUE(o().thinking());
        ASSERT_TRUE(waitUntil([&] { return searches == 2; }, kSearchMs));
        w().clickPrev();
        EXPECT_FALSE(o().thinking());
        if (sameMove)
            ASSERT_TRUE(w().dropIn(4));
        else
            w().clickNext();
        EXPECT_TRUE(o().thinking());
        EXPECT_EQ(p().Paneljeton->caption(), patientez);
        ASSERT_TRUE(computerAnswers());
        EXPECT_EQ(recorded(), 4u);
        EXPECT_EQ(p().state.poscoup, 4);
        EXPECT_EQ(searches, 2u);
        window.reset();
    }
}

// The search goes on after a step back and its move is found while an earlier position is shown:
// it is not played there, nor in the other position the person then makes.
TEST_F(Computer, AMoveFoundForAPositionNoLongerShownIsNeverPlayed) {
    open(300);
    choose(3);
    start();
    ASSERT_TRUE(w().dropIn(4));
    ASSERT_TRUE(computerAnswers());
    ASSERT_TRUE(w().dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return searches == 2; }, kSearchMs));
    w().clickPrev();
    idle(800);
    EXPECT_EQ(recorded(), 3u);
    EXPECT_EQ(p().state.poscoup, 2);
    EXPECT_EQ(p().Paneljeton->caption(), "");
    ASSERT_TRUE(w().dropIn(1));
    const std::string before = w().board();
    const auto position = solver::positionFromGrille(p().grille, Colour::red);
    ASSERT_TRUE(position);
    ASSERT_TRUE(computerAnswers());
    EXPECT_EQ(searches, 3u);
    EXPECT_EQ(recorded(), 4u);
    // The computer's token is the one cell that changed, in a best column.
    solver::Solver reference(16);
    const solver::Analysis a = reference.analyse(*position);
    int best = -100;
    for (const auto& score : a.scores)
        if (score) best = std::max(best, *score);
    const std::string after = w().board();
    int played = -1;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) played = int(i % 8) + 1;
    ASSERT_GE(played, 1);
    ASSERT_TRUE(a.scores[std::size_t(played - 1)]);
    EXPECT_EQ(*a.scores[std::size_t(played - 1)], best) << "column " << played << " of\n" << after;
}

// A new game keeps what the solver learnt but none of the moves the computer chose: the same
// position is searched again, so that its choices among equal moves are drawn anew.
TEST_F(Computer, ANewGameSearchesAgainThePositionsOfTheLastOne) {
    open();
    choose(3);
    start();
    ASSERT_TRUE(w().dropIn(4));
    ASSERT_TRUE(computerAnswers());
    w().dialogs->answerYes();
    w().clickMenu(p().mengo);
    ASSERT_EQ(p().state.etat, Phase::noGame);
    start();
    ASSERT_TRUE(w().dropIn(4));
    ASSERT_TRUE(computerAnswers());
    EXPECT_EQ(searches, 2u);
}

TEST_F(Computer, AChangeOfModeDuringItsSearchLeavesNoStaleMove) {
    open(200);
    choose(3);
    start();
    ASSERT_TRUE(w().dropIn(4));
    ASSERT_TRUE(o().thinking());
    // The way back from network play calls the handler directly, whatever the phase.
    p().window.menmonoposteClick(p().menmonoposte);
    EXPECT_FALSE(o().thinking());
    idle(500);
    EXPECT_EQ(p().state.etat, Phase::noGame);
    EXPECT_EQ(w().board().find_first_not_of(" \n"), std::string::npos);
    EXPECT_TRUE(p().mendeuxjoueurs->isChecked());
}

// A question asked while the computer searches: its move waits while the box is open, comes
// after Non and never after Oui.
struct AskedDuringItsSearch {
    const char* name;
    std::function<void(Window&)> ask;
    std::function<void(Computer&)> afterOui; // what giving the game up leaves
};

class QuestionDuringItsSearch : public Computer,
                                public ::testing::WithParamInterface<AskedDuringItsSearch> {};

TEST_P(QuestionDuringItsSearch, HoldsItsMoveWhileOpenAndLeavesNoStaleMoveAfterOui) {
    for (bool oui : {false, true}) {
        SCOPED_TRACE(oui ? "Oui" : "Non");
        open(200);
        choose(3);
        start();
        ASSERT_TRUE(w().dropIn(4));
        ASSERT_TRUE(o().thinking());
        std::size_t whileAsked = 0;
        w().dialogs->whileOpen = [&] {
            idle(400);
            whileAsked = recorded();
        };
        oui ? w().dialogs->answerYes() : w().dialogs->answerNo();
        GetParam().ask(w());
        w().dialogs->whileOpen = nullptr;
        EXPECT_EQ(whileAsked, 1u);
        if (oui) {
            idle(400);
            GetParam().afterOui(*this);
        } else {
            ASSERT_TRUE(computerAnswers());
            EXPECT_EQ(recorded(), 2u);
        }
        window.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Computer, QuestionDuringItsSearch,
    ::testing::Values(AskedDuringItsSearch{"NouvellePartie", [](Window& w) { w.clickMenu(w.ui.mengo); },
                                           [](Computer& c) {
                                               EXPECT_EQ(c.p().state.etat, Phase::noGame);
                                               EXPECT_EQ(c.w().board().find_first_not_of(" \n"),
                                                         std::string::npos);
                                           }},
                      AskedDuringItsSearch{"Closing", [](Window& w) { w.pal->close(); },
                                           [](Computer& c) {
                                               EXPECT_FALSE(c.p().window.isVisible());
                                               EXPECT_EQ(c.recorded(), 1u);
                                           }}),
    [](const ::testing::TestParamInfo<AskedDuringItsSearch>& i) { return std::string(i.param.name); });

// The analysis: marks over each open column, equal to the solver's scores.
struct Analysis : Computer {
    void SetUp() override {
        open();
        w().clickMenu(p().menanalyse);
    }
    // A new game of two players, the given columns played.
    void playGame(const std::string& moves) {
        if (p().state.etat == Phase::inPlay) w().dialogs->answerYes();
        if (p().state.etat != Phase::noGame) w().clickMenu(p().mengo);
        if (p().menrougesdab->isChecked()) w().clickMenu(p().menvertsdab);
        start();
        play(w(), moves);
    }
    bool known() {
        return waitUntil([&] { return !p().analyse->computing() && !p().analyse->empty(); }, kSearchMs);
    }
    std::vector<QString> marks() const {
        std::vector<QString> out;
        for (int c = 0; c < 7; ++c)
            out.push_back(pal->analyse->mark(c));
        return out;
    }
    static std::vector<QString> solverMarks(const std::string& moves) {
        const auto position = solver::Position::fromMoves(moves);
        EXPECT_TRUE(position);
        solver::Solver s(16);
        const solver::Analysis a = s.analyse(*position);
        std::vector<QString> out;
        for (const auto& score : a.scores)
            out.push_back(score ? AnalysisView::markOf(*score, position->nbMoves()) : QString());
        return out;
    }
};

TEST(AnalysisMarks, SayWinDrawOrLossAndHowManyOwnMovesTheGameLasts) {
    struct Case {
        int score, nbMoves;
        const char* mark;
    };
    const Case cases[] = {
        {21, 0, "+1"},  {18, 6, "+1"},  {18, 7, "+1"},  {17, 6, "+2"}, {0, 20, "="},
        {-18, 6, "-1"}, {-17, 6, "-2"}, {-1, 39, "-1"}, {1, 40, "+1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalysisView::markOf(c.score, c.nbMoves), c.mark) << c.score << " at " << c.nbMoves;
}

TEST_F(Analysis, HandMadePositionsShowTheSolversValues) {
    struct Case {
        const char* moves;
        std::vector<QString> marks; // what a person reads there, where it is plain
    };
    const Case cases[] = {
        // Green wins at once in column 1; anywhere else red wins at once in column 2, except in 2.
        {"121212", {"+1", "", "-1", "-1", "-1", "-1", "-1"}},
        // Column 1 full: no mark over it.
        {"1111112323", {""}},
        // Red must block green's three in column 3; a middle game.
        {"44444435353", {"-1", "-1", "-12", "", "-1", "-1", "-1"}},
        {"52753311433677442422121", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        playGame(c.moves);
        ASSERT_TRUE(known());
        const auto shown = marks();
        EXPECT_EQ(shown, solverMarks(c.moves));
        for (std::size_t i = 0; i < c.marks.size(); ++i)
            if (!c.marks[i].isEmpty() || i == 0) {
                EXPECT_EQ(shown[i], c.marks[i]) << "column " << i + 1;
            }
    }
}

TEST_F(Analysis, AnOpeningIsAnsweredFromTheBook) {
    playGame("445");
    ASSERT_TRUE(known());
    EXPECT_EQ(marks(), solverMarks("445"));
}

TEST_F(Analysis, ShowsItIsComputingThenFollowsEveryHistoryStep) {
    playGame("52753311433677442422121");
    ASSERT_TRUE(known());
    const auto latest = marks();
    w().clickPrev();
    // Right after the step the old values are gone; the open columns say they are being computed.
    for (const QString& m : marks())
        EXPECT_EQ(m, "…");
    ASSERT_TRUE(known());
    EXPECT_EQ(marks(), solverMarks("5275331143367744242212"));
    w().clickNext();
    ASSERT_TRUE(known());
    EXPECT_EQ(marks(), latest);
}

// Against the computer, the marks are the person's: none while the computer is to move, in the
// game or at a position of its history, and the person's own again on their turn.
TEST_F(Computer, AnalysisMarksShowOnlyOnThePersonsTurns) {
    open(400);
    choose(0);
    w().clickMenu(p().menanalyse);
    start();
    const auto known = [&] {
        return waitUntil([&] { return !p().analyse->computing() && !p().analyse->empty(); }, kSearchMs);
    };
    ASSERT_TRUE(known());
    ASSERT_TRUE(w().dropIn(4));
    ASSERT_EQ(p().state.joueur, Colour::red);
    // While the computer waits and thinks, nothing is shown, not even the computing mark.
    for (int i = 0; i < 30 && p().state.joueur == Colour::red; ++i) {
        EXPECT_TRUE(p().analyse->empty());
        EXPECT_FALSE(p().analyse->computing());
        idle(10);
    }
    ASSERT_TRUE(computerAnswers());
    ASSERT_TRUE(known());
    // The person's values: those of the position where green is to move.
    const auto after = solver::Position::fromMoves(movesOf(p().state.listejeu, p().state.poscoup));
    ASSERT_TRUE(after);
    solver::Solver reference(16);
    const solver::Analysis a = reference.analyse(*after);
    for (int c = 0; c < 7; ++c) {
        const auto& score = a.scores[static_cast<std::size_t>(c)];
        EXPECT_EQ(p().analyse->mark(c), score ? AnalysisView::markOf(*score, after->nbMoves()) : QString());
    }
    // One step back: red to move there, the computer's side.
    w().clickPrev();
    EXPECT_TRUE(p().analyse->empty());
    idle(100);
    EXPECT_TRUE(p().analyse->empty());
    w().clickNext();
    EXPECT_TRUE(known());
}

TEST_F(Analysis, IsNeverShownInNetworkModeNorAfterTheGame) {
    playGame("1212121");
    ASSERT_EQ(p().state.etat, Phase::gameOver);
    EXPECT_TRUE(p().analyse->empty());
    // Reviewing a finished game shows the values of its earlier positions.
    w().clickPrev();
    ASSERT_TRUE(known());
    EXPECT_EQ(marks()[0], "+1");
    w().dialogs->typeText("Alice");
    w().clickMenu(p().menreseau);
    EXPECT_FALSE(p().menanalyse->isChecked());
    EXPECT_TRUE(p().analyse->empty());
    idle(100);
    EXPECT_TRUE(p().analyse->empty());
}

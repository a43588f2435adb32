// The mark on the token the player at the other end has just played.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "rules/history.h"
#include "support/two_windows.h"
#include "support/window.h"
#include "window/board_view.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Upper limit for one reply of the computer. The wait ends as soon as the reply is there, so a
// large value costs time only when a test fails.
constexpr int kSearchMs = 120000;

// `dir` is declared before `w` so that the folder exists before the window opens on it and
// outlives it.
struct LastMove : ::testing::Test {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;

    // Each test starts with the pointer at the same spot of the panel, not wherever the previous
    // test left it.
    LastMove() { QTest::mouseMove(p.Paneljeton, QPoint(2, 70)); }
    std::optional<QPoint> mark() const { return p.grilleVue->lastMove(); }
    // The cell of the token that move `move` (from 1) added.
    QPoint cellOfMove(std::size_t move) const {
        // Entry k of the history is the grid after move k + 1, and the empty grid is not in it.
        // Move 1 is therefore compared with `emptySnapshot()`, move 2 with entry 0. `move` has to
        // be at least 1.
        const auto& h = p.state.listejeu;
        const auto t = newToken(move >= 2 ? h.at(move - 2) : emptySnapshot(), h.at(move - 1));
        if (!t) ADD_FAILURE() << "move " << move << " adds no token";
        return t ? QPoint(t->column, t->row) : QPoint();
    }
    void againstTheComputer() {
        w.clickMenu(p.menordinateur[3]);
        w.clickMenu(p.mengo);
    }
    bool computerAnswers() {
        // The end of the game counts as an answer too; otherwise a winning move of the computer
        // would leave this waiting until the time limit.
        return waitUntil([&] { return p.state.joueur == Colour::green || p.state.etat != Phase::inPlay; },
                         kSearchMs);
    }
};

} // namespace

TEST_F(LastMove, MarksEachOfTheComputersMovesAndNotThePlayers) {
    againstTheComputer();
    EXPECT_FALSE(mark());
    for (int c : {4, 4, 3}) {
        ASSERT_TRUE(w.dropIn(c));
        ASSERT_TRUE(computerAnswers());
        // Green opens, so an even count (2, 4, 6) means that the last token is the computer's.
        ASSERT_EQ(p.state.poscoup % 2, 0);
        EXPECT_EQ(mark(), cellOfMove(p.state.poscoup));
        EXPECT_EQ(p.grille.cell(mark()->x(), mark()->y()), "R");
    }
}

TEST_F(LastMove, FollowsThePositionShownThroughTheHistory) {
    againstTheComputer();
    for (int c : {4, 4}) {
        ASSERT_TRUE(w.dropIn(c));
        ASSERT_TRUE(computerAnswers());
    }
    // The steps below count back from 4: 3 has no mark, 2 has the one of move 2, and going forward
    // gives the same marks again.
    ASSERT_EQ(p.state.poscoup, 4);
    // Position 3: green's move led there; position 2: the computer's first.
    w.clickPrev();
    EXPECT_FALSE(mark());
    w.clickPrev();
    EXPECT_EQ(mark(), cellOfMove(2));
    w.clickNext();
    EXPECT_FALSE(mark());
    w.clickNext();
    EXPECT_EQ(mark(), cellOfMove(4));
}

TEST_F(LastMove, GoesWithANewGame) {
    againstTheComputer();
    ASSERT_TRUE(w.dropIn(4));
    ASSERT_TRUE(computerAnswers());
    ASSERT_TRUE(mark());
    w.dialogs->answerYes();
    // This click gives up the game and the next one starts another; the mark must be gone after
    // both.
    w.clickMenu(p.mengo);
    EXPECT_EQ(p.state.etat, Phase::noGame);
    EXPECT_FALSE(mark());
    w.clickMenu(p.mengo);
    EXPECT_FALSE(mark());
}

TEST_F(LastMove, NeverInTwoPlayerPlay) {
    w.clickMenu(p.mengo);
    for (int c : {4, 4, 3, 5}) {
        ASSERT_TRUE(w.dropIn(c));
        EXPECT_FALSE(mark());
    }
    // Back to position 2, then forward to 3: against the computer, position 2 would carry a mark.
    w.clickPrev();
    w.clickPrev();
    EXPECT_FALSE(mark());
    w.clickNext();
    EXPECT_FALSE(mark());
}

// Adds nothing, but gives these tests a suite name of their own.
struct NetworkLastMove : TwoWindows {};

TEST_F(NetworkLastMove, MarksThePartnersMoveOnEachSide) {
    reseau(green, QStringLiteral("Vert"));
    green.dialogs->acknowledge();
    reseau(red, QStringLiteral("Rouge"));
    ASSERT_TRUE(waitUntil([&] { return green.ui.state.etat == Phase::inPlay && green.offers(); }));
    ASSERT_TRUE(green.dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return red.ui.state.poscoup == 1 && red.offers(); }));
    EXPECT_FALSE(green.ui.grilleVue->lastMove());
    // Rows count downwards, so the first token in column 4 lies in row 6 and the reply on top of
    // it in row 5.
    EXPECT_EQ(red.ui.grilleVue->lastMove(), QPoint(4, 6));
    ASSERT_TRUE(red.dropIn(4));
    // Red's own move removes the mark at once, without waiting for green.
    EXPECT_FALSE(red.ui.grilleVue->lastMove());
    ASSERT_TRUE(waitUntil([&] { return green.ui.state.poscoup == 2 && green.offers(); }));
    EXPECT_EQ(green.ui.grilleVue->lastMove(), QPoint(4, 5));
}

// Clicks in a column, on the board or on the panel beside the token, drop there; the refused cases
// drop nothing. Pointer positions come from the controls' geometry, at whatever size the window has.
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/window.h"
#include "window/board_view.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// The middle of a playing cell (column 1..7, row 1..6), in the board's coordinates.
QPoint cellCentre(const Ui& p, int c, int r) {
    return p.grilleVue->cellRect(c, r).center();
}

// A point of the panel over column c, beside the token (which stands over another column) or
// in the strip above it.
QPoint panelOver(const Ui& p, int c, int y) {
    const int w = p.Paneljeton->width() / 7;
    return {(c - 1) * w + w / 2, y};
}

struct Where {
    const char* what;
    int column;
    int row; // 0: on the panel, in its lower half beside the token
};

// At the laid-out size, twice it, a scale that is no simple fraction of it, and the smallest.
class ClickInAColumn : public ::testing::TestWithParam<double> {
  protected:
    void SetUp() override {
        if (GetParam() != 1) w.resizeTo(w.sizeAt(GetParam()));
        ASSERT_NEAR(p.grilleVue->width(), 329 * GetParam(), 1);
        w.clickMenu(p.mengo);
    }
    void click(const Where& at) {
        if (at.row == 0)
            QTest::mouseClick(p.Paneljeton, Qt::LeftButton, {},
                              panelOver(p, at.column, p.Paneljeton->height() * 3 / 4));
        else
            QTest::mouseClick(p.grilleVue, Qt::LeftButton, {}, cellCentre(p, at.column, at.row));
    }
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;
};

TEST_P(ClickInAColumn, DropsTheTokenToMoveInThatColumn) {
    const Where cases[] = {{"bottom cell", 2, 6}, {"top cell", 7, 1}, {"middle cell", 4, 3}, {"panel", 1, 0}};
    Colour mover = Colour::green;
    int moves = 0;
    for (const Where& at : cases) {
        click(at);
        ++moves;
        EXPECT_EQ(p.grille.cell(at.column, 6), std::string(1, mover == Colour::green ? 'V' : 'R')) << at.what;
        EXPECT_EQ(p.state.poscoup, moves) << at.what;
        EXPECT_EQ(w.column(), at.column) << at.what << ": the token stands over the column clicked";
        mover = mover == Colour::green ? Colour::red : Colour::green;
        EXPECT_EQ(p.state.joueur, mover) << at.what;
    }
}

TEST_P(ClickInAColumn, TheTokenFollowsThePointerOverTheBoard) {
    for (int c = 1; c <= 7; ++c)
        for (int r : {1, 6}) {
            QTest::mouseMove(p.grilleVue, cellCentre(p, c, r));
            EXPECT_EQ(w.column(), c) << "row " << r;
        }
    EXPECT_EQ(p.state.poscoup, 0);
}

TEST_P(ClickInAColumn, AClickInAFullColumnDropsNothing) {
    for (int i = 0; i < 6; ++i)
        click({"fill", 3, 6});
    ASSERT_EQ(p.grille.cell(3, 1), "R");
    const std::string board = w.board();
    const auto joueur = p.state.joueur;
    for (int r : {1, 4, 6})
        click({"full", 3, r});
    click({"full, panel", 3, 0});
    EXPECT_EQ(w.board(), board);
    EXPECT_EQ(p.state.poscoup, 6);
    EXPECT_EQ(p.state.joueur, joueur);
    EXPECT_TRUE(w.offers());
}

INSTANTIATE_TEST_SUITE_P(Scales, ClickInAColumn, ::testing::Values(1.0, 2.0, 1.37, 0.8));

// A click on the computer's turn, before a game, after it: nothing.
TEST(ClickInAColumnRefused, NothingDropsWhenNoTokenIsOffered) {
    QTemporaryDir dir;
    WindowOptions options = testOptions(dir.path());
    options.computerDelayMs = 60'000; // the computer is still thinking when the click comes
    Window w(options);
    Ui& p = w.ui;
    QTest::mouseClick(p.grilleVue, Qt::LeftButton, {}, cellCentre(p, 4, 6));
    EXPECT_EQ(w.board().find_first_not_of(" \n"), std::string::npos) << "before COMMENCER";

    w.clickMenu(p.menordinateur[0]);
    w.clickMenu(p.mengo);
    QTest::mouseClick(p.grilleVue, Qt::LeftButton, {}, cellCentre(p, 4, 6));
    ASSERT_EQ(p.state.poscoup, 1);
    QTest::mouseClick(p.grilleVue, Qt::LeftButton, {}, cellCentre(p, 5, 6));
    EXPECT_EQ(p.state.poscoup, 1) << "on the computer's turn";
    EXPECT_EQ(p.grille.cell(5, 6), " ");
}

TEST(ClickInAColumnRefused, AClickDuringAFallDropsNothing) {
    QTemporaryDir dir;
    WindowOptions options = testOptions(dir.path());
    options.pauseMs = 20;
    Window w(options);
    Ui& p = w.ui;
    w.clickMenu(p.mengo);
    bool clicked = false;
    QTimer::singleShot(30, [&] {
        clicked = p.fallInProgress();
        QTest::mouseClick(p.grilleVue, Qt::LeftButton, {}, cellCentre(p, 6, 6));
    });
    QTest::mouseClick(p.grilleVue, Qt::LeftButton, {}, cellCentre(p, 2, 6));
    settle(w);
    ASSERT_TRUE(clicked) << "the second click came after the fall";
    QTest::qWait(50);
    EXPECT_EQ(p.state.poscoup, 1);
    EXPECT_EQ(p.grille.cell(2, 6), "V");
    EXPECT_EQ(p.grille.cell(6, 6), " ");
}

} // namespace

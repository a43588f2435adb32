// What the panel says at an earlier position where the computer is to move, which it plays only at
// the latest position.
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include "support/window.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

struct HistoryCaption : ::testing::Test {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;

    HistoryCaption() { QTest::mouseMove(p.Paneljeton, QPoint(2, 70)); }
    QString caption() const { return p.Paneljeton->caption(); }
};

} // namespace

TEST_F(HistoryCaption, EarlierPositionsWithTheComputerToMoveSayWhatToDo) {
    w.clickMenu(p.menordinateur[3]);
    w.clickMenu(p.mengo);
    for (int c : {4, 4}) {
        ASSERT_TRUE(w.dropIn(c));
        ASSERT_TRUE(waitUntil([&] { return p.state.joueur == Colour::green; }, 120000));
    }
    ASSERT_EQ(p.state.poscoup, 4);
    struct Step {
        bool next;
        const char* caption;
    };
    const Step steps[] = {
        {false, "Avancez avec > ou reculez avec <"}, // position 3
        {false, ""},                                 // 2: green to move, who plays on from there
        {false, "Avancez avec >"},                   // 1: no step back from the first position
        {true, ""},
        {true, "Avancez avec > ou reculez avec <"},
    };
    for (const Step& step : steps) {
        step.next ? w.clickNext() : w.clickPrev();
        EXPECT_EQ(caption(), QString::fromUtf8(step.caption)) << "position " << int(p.state.poscoup);
    }
    // Forward to the latest position: green to move, nothing to say.
    w.clickNext();
    EXPECT_EQ(caption(), "");
    EXPECT_TRUE(p.imverte->isVisible());
}

TEST_F(HistoryCaption, TwoPlayerPlaySaysNothingAtEarlierPositions) {
    w.clickMenu(p.mengo);
    play(w, "4455");
    w.clickPrev();
    ASSERT_EQ(p.state.joueur, Colour::red);
    EXPECT_EQ(caption(), "");
}

TEST_F(HistoryCaption, GoesWithTheGameGivenUp) {
    w.clickMenu(p.menordinateur[3]);
    w.clickMenu(p.mengo);
    for (int c : {4, 4}) {
        ASSERT_TRUE(w.dropIn(c));
        ASSERT_TRUE(waitUntil([&] { return p.state.joueur == Colour::green; }, 120000));
    }
    w.clickPrev();
    ASSERT_FALSE(caption().isEmpty());
    w.dialogs->answerYes();
    w.clickMenu(p.mengo);
    EXPECT_NE(caption(), "Avancez avec > ou reculez avec <");
}

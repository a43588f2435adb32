/*
 * Plays the game through key events sent to the main window, and checks the result on the board,
 * the offered token and the game state. Most tests start a game from the menu, bring the token to
 * a column with the arrows and drop it; green moves first and the colours alternate.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "rules/gestion_jeu.h"
#include "support/window.h"
#include "window/picture_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// `dir` is declared before `w`, so the folder exists before the window opens and is removed only
// after it has closed.
struct Keyboard : ::testing::Test {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;
    void key(Qt::Key k) { QTest::keyClick(&p.window, k); }
    // Moves the offered token to a column with the arrows, then drops it.
    void dropWithKeys(int column, Qt::Key drop = Qt::Key_Return) {
        // Needs a token on offer and a column from 1 to 7: the loops end only when the arrows have
        // brought the token there.
        while (w.column() < column)
            key(Qt::Key_Right);
        while (w.column() > column)
            key(Qt::Key_Left);
        key(drop);
    }
};

} // namespace

TEST_F(Keyboard, ArrowsMoveTheOfferedTokenOneColumnWithinTheBoard) {
    w.clickMenu(p.mengo);
    ASSERT_EQ(w.column(), 1);
    key(Qt::Key_Left);
    EXPECT_EQ(w.column(), 1);
    for (int expected = 2; expected <= 7; ++expected) {
        key(Qt::Key_Right);
        EXPECT_EQ(w.column(), expected);
        EXPECT_EQ(p.Imrouge->x(), p.imverte->x());
    }
    key(Qt::Key_Right);
    EXPECT_EQ(w.column(), 7);
    key(Qt::Key_Left);
    EXPECT_EQ(w.column(), 6);
}

TEST_F(Keyboard, KeysDoNothingWhileNoTokenIsOffered) {
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_EQ(w.column(), 1);
    EXPECT_EQ(p.state.etat, Phase::noGame);
    EXPECT_EQ(w.board().find_first_not_of(" \n"), std::string::npos);
}

TEST_F(Keyboard, EnterReturnAndSpaceDropLikeAClick) {
    w.clickMenu(p.mengo);
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
    for (int i = 0; i < 3; ++i)
        dropWithKeys(3, keys[i]);
    // Row 6 is the bottom, so three drops in one column climb to row 4.
    EXPECT_EQ(p.grille.cell(3, 6), "V");
    EXPECT_EQ(p.grille.cell(3, 5), "R");
    EXPECT_EQ(p.grille.cell(3, 4), "V");
    EXPECT_EQ(p.state.listejeu.size(), 3u);
}

TEST_F(Keyboard, FullColumnChangesNothingFromTheKeyboardEither) {
    w.clickMenu(p.mengo);
    for (int i = 0; i < 6; ++i)
        dropWithKeys(5);
    const std::string board = w.board();
    const auto joueur = p.state.joueur;
    // The seventh drop in a column of six: neither the turn nor the move list may change.
    dropWithKeys(5, Qt::Key_Space);
    EXPECT_EQ(w.board(), board);
    EXPECT_EQ(p.state.joueur, joueur);
    EXPECT_EQ(p.state.listejeu.size(), 6u);
}

TEST_F(Keyboard, AWholeGameIsWonWithTheKeyboardAlone) {
    w.clickMenu(p.mengo);
    // Red wins on the tenth move with a rising diagonal: (1,6), (2,5), (3,4), (4,3). The last of
    // these cells then reads H instead of R.
    for (char c : std::string("2132334444"))
        dropWithKeys(c - '0');
    EXPECT_EQ(p.state.etat, Phase::gameOver);
    EXPECT_EQ(p.scoreR->text(), "1");
    EXPECT_EQ(p.grille.cell(4, 3), "H");
}

TEST_F(Keyboard, DropKeyHeldDownDropsOneTokenWhileArrowsRepeat) {
    w.clickMenu(p.mengo);
    const auto held = [&](Qt::Key k, int repeats) {
        // One first press plus `repeats` marked repeats, then a single release: three repeats of
        // Right make four steps, from column 1 to 5.
        for (int i = 0; i <= repeats; ++i) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(), i > 0);
            QCoreApplication::sendEvent(&p.window, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&p.window, &release);
    };
    held(Qt::Key_Right, 3);
    EXPECT_EQ(w.column(), 5);
    std::size_t moves = 0;
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        held(k, 5);
        // Six presses per key add one move, and the release lets the next key drop again.
        EXPECT_EQ(p.state.listejeu.size(), ++moves) << k;
    }
    EXPECT_EQ(w.board(), std::string("       \n       \n       \n    V  \n    R  \n    V  \n"));
}

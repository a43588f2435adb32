/*
 * Checks the groundwork of the rules: filling the table, counting tokens, passing the turn and
 * adding up moves. Each test makes its own table or state, so they can run in any order. A table
 * goes through newBoard before its tokens are set and counted.
 */
#include <gtest/gtest.h>

#include "rules/gestion_jeu.h"

using namespace aligno;

TEST(Board, NewBoardHasBorderRingAndFortyTwoEmptyCells) {
    Grille g;
    int changes = 0;
    g.onCellChanged = [&](int, int) { ++changes; };
    newBoard(g);
    // The count is the whole table, 9 x 8, and not just the 42 playing cells: a listener hears of
    // the border too.
    EXPECT_EQ(changes, 72);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 8; ++r) {
            const bool bord = c == 0 || c == 8 || r == 0 || r == 7;
            EXPECT_EQ(g.cell(c, r), bord ? "-" : " ") << c << "," << r;
        }
}

TEST(Board, CountsOnlyPlainTokensOfTheAskedColour) {
    Grille g;
    newBoard(g);
    g.setCell(1, 6, "V");
    g.setCell(2, 6, "V");
    g.setCell(3, 6, "V");
    g.setCell(1, 5, "R");
    g.setCell(2, 5, "R");
    // G and H stand for tokens of a winning four; neither adds to a colour's count.
    g.setCell(4, 6, "G");
    g.setCell(5, 6, "H");
    EXPECT_EQ(compterjetons(g, Colour::green), 3);
    EXPECT_EQ(compterjetons(g, Colour::red), 2);
    EXPECT_EQ(compterjetons(g, Colour::noColour), 0);
    EXPECT_EQ(compterjetons(g, Colour{3}), 0);
}

TEST(Board, ChangerjoueurAlternatesAndTurnsAnythingElseIntoGreen) {
    const std::pair<Colour, Colour> cases[] = {{Colour::green, Colour::red},
                                               {Colour::red, Colour::green},
                                               {Colour{0}, Colour::green},
                                               {Colour{7}, Colour::green}};
    for (auto [avant, apres] : cases) {
        GameState s;
        s.joueur = avant;
        changerjoueur(s);
        EXPECT_EQ(s.joueur, apres) << int(avant);
    }
}

TEST(Board, NbcoupsSumsBothCountersAndWrapsAtByteWidth) {
    GameState s;
    s.nbcoupsV = 21;
    s.nbcoupsR = 21;
    EXPECT_EQ(nbcoups(s), 42);
    s.nbcoupsV = 200;
    s.nbcoupsR = 100;
    // 200 + 100 = 300, and 300 - 256 = 44.
    EXPECT_EQ(nbcoups(s), 44);
    s.poscoup = 255;
    ++s.poscoup;
    EXPECT_EQ(s.poscoup, 0);
}

TEST(Board, SetCellOutsideTheTableThrows) {
    Grille g;
    EXPECT_THROW(g.setCell(9, 0, "V"), std::out_of_range);
    EXPECT_THROW(g.setCell(0, -1, "V"), std::out_of_range);
}

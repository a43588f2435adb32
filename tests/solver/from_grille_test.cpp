#include <gtest/gtest.h>

#include <string>

#include "rules/grille.h"
#include "solver/from_grille.h"

using aligno::Grille;
using namespace aligno::solver;

namespace {

// A table as the game fills it: border ring "-", playing area " ".
Grille emptyTable() {
    Grille g;
    for (int c = 0; c < Grille::ColCount; ++c)
        for (int r = 0; r < Grille::RowCount; ++r) {
            const bool border = c == 0 || r == 0 || c == Grille::ColCount - 1 || r == Grille::RowCount - 1;
            g.setCell(c, r, border ? "-" : " ");
        }
    return g;
}

// Drops the moves into the table as the game does (row 6 is the bottom); `first` is the colour
// that starts, "V" or "R".
Grille tableOf(std::string_view moves, const std::string& first) {
    const std::string second = first == "V" ? "R" : "V";
    Grille g = emptyTable();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int c = moves[i] - '0';
        int r = Grille::RowCount - 2;
        while (g.cell(c, r) != " ")
            --r;
        g.setCell(c, r, i % 2 == 0 ? first : second);
    }
    return g;
}

TEST(FromGrille, SamePositionAsTheMovesWhicheverColourStarted) {
    for (const char* moves : {"", "4", "4453", "2252576253462244111563365343671351441"}) {
        const Position p = *Position::fromMoves(moves);
        const bool firstToMove = p.nbMoves() % 2 == 0;
        // Green started: green moves after an even number of moves; red started: the reverse.
        const auto green = positionFromGrille(tableOf(moves, "V"), firstToMove ? 1 : 2);
        const auto red = positionFromGrille(tableOf(moves, "R"), firstToMove ? 2 : 1);
        ASSERT_TRUE(green) << moves;
        ASSERT_TRUE(red) << moves;
        EXPECT_EQ(green->key(), p.key()) << moves;
        EXPECT_EQ(red->key(), p.key()) << moves;
        EXPECT_EQ(green->nbMoves(), p.nbMoves());
    }
}

TEST(FromGrille, WinningTokensCountAsTheirColour) {
    Grille g = tableOf("1122334", "V"); // green's four on the bottom row, red to move
    for (int c = 1; c <= 4; ++c)
        g.setCell(c, 6, "G");
    const auto p = positionFromGrille(g, 2);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isWon());
    EXPECT_EQ(p->key(), Position::fromMoves("1122334")->key());
}

TEST(FromGrille, RejectsTablesNoGameReaches) {
    Grille floating = tableOf("44", "V");
    floating.setCell(1, 3, "V"); // column 1, mid-air
    floating.setCell(2, 6, "R");
    Grille tooManyGreen = tableOf("4", "V");
    tooManyGreen.setCell(1, 6, "V");
    Grille unknownCode = tableOf("44", "V");
    unknownCode.setCell(5, 6, "X");
    Grille moverHoldsFour = tableOf("1122334", "V");
    Grille bothHoldFour = tableOf("1122334", "V");
    bothHoldFour.setCell(5, 5, "R");
    bothHoldFour.setCell(6, 6, "V");
    bothHoldFour.setCell(6, 5, "R");
    const struct {
        const char* name;
        const Grille& table;
        std::uint8_t joueur;
    } cases[] = {
        {"floating token", floating, 1},
        {"two more green tokens than red", tooManyGreen, 2},
        {"unknown code", unknownCode, 1},
        {"green to move with red having moved more", tableOf("4", "V"), 1},
        {"the mover already holds four", moverHoldsFour, 1},
        {"no such colour", tableOf("44", "V"), 3},
        {"both colours hold four", bothHoldFour, 2},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(positionFromGrille(c.table, c.joueur)) << c.name;
}

} // namespace

/*
 * Checks how the table is copied into four strings, by rows, columns and both diagonals, so that a
 * four becomes four equal letters side by side, and what the search for it reports. majchaines
 * writes the strings from the table; testgagnant works on the strings alone, marks a winning four
 * there and sets gagnant. The order matters: a cell changed in the table has no effect on the
 * outcome until majchaines runs again.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "rules/gestion_jeu.h"

using namespace aligno;

namespace {

struct Board {
    GameState s;
    Grille g;
    Board() {
        newBoard(g);
        initchaines(s, true);
    }
    void pose(std::initializer_list<std::pair<int, int>> cells, const char* code) {
        for (auto [c, r] : cells)
            g.setCell(c, r, code);
    }
    // Rewriting the strings first also wipes the G or H marks of an earlier win, so this can be
    // called again after the table changes.
    std::uint8_t outcome() {
        majchaines(s, g);
        return testgagnant(s);
    }
};

std::string expectedEmptySnapshot() {
    std::string s = std::string(9, '-');
    for (int r = 0; r < 6; ++r)
        s += "-       -";
    return s + std::string(9, '-');
}

} // namespace

// Positions count from 1. Rows take nine characters and columns eight: (4, 3) is 3 x 9 + 4 + 1 =
// 32 in lignes and 4 x 8 + 3 + 1 = 36 in colonnes.
TEST(LineStrings, TellingCellsSitAtTheirPositions) {
    struct Row {
        int c, r, lignes, colonnes, diag1, diag2;
    };
    const Row table[] = {
        {0, 0, 1, 1, 106, 72},   {8, 0, 9, 65, 50, 8},   {0, 7, 64, 8, 64, 135},
        {8, 7, 72, 72, 8, 71},   {1, 1, 11, 10, 93, 73}, {7, 1, 17, 58, 51, 25},
        {1, 6, 56, 15, 63, 118}, {7, 6, 62, 63, 21, 70}, {4, 3, 32, 36, 60, 67},
    };
    for (const Row& row : table) {
        EXPECT_EQ(positionLignes(row.c, row.r), row.lignes) << row.c << "," << row.r;
        EXPECT_EQ(positionColonnes(row.c, row.r), row.colonnes) << row.c << "," << row.r;
        EXPECT_EQ(positionDiagonale1(row.c, row.r), row.diag1) << row.c << "," << row.r;
        EXPECT_EQ(positionDiagonale2(row.c, row.r), row.diag2) << row.c << "," << row.r;
    }
}

TEST(LineStrings, MajchainesLaysOutTheFourWorkedRuns) {
    Board col, row, d1, d2;
    col.pose({{3, 3}, {3, 4}, {3, 5}, {3, 6}}, "V");
    row.pose({{1, 6}, {2, 6}, {3, 6}, {4, 6}}, "V");
    d1.pose({{5, 1}, {4, 2}, {3, 3}, {2, 4}}, "V");
    d2.pose({{1, 3}, {2, 4}, {3, 5}, {4, 6}}, "V");
    for (Board* x : {&col, &row, &d1, &d2})
        majchaines(x->s, x->g);
    // Offsets count from 0, so each is the first cell's position less one: (3, 3) is at 3 x 8 + 3
    // + 1 = 28 in colonnes, hence 27.
    EXPECT_EQ(col.s.colonnes.substr(27, 4), "VVVV");
    EXPECT_EQ(row.s.lignes.substr(55, 4), "VVVV");
    EXPECT_EQ(d1.s.diagonale1.substr(64, 4), "VVVV");
    EXPECT_EQ(d2.s.diagonale2.substr(90, 4), "VVVV");
}

TEST(LineStrings, EmptyBoardSnapshotAndStringWidths) {
    Board b;
    majchaines(b.s, b.g);
    EXPECT_EQ(b.s.lignes, expectedEmptySnapshot());
    EXPECT_EQ(b.s.colonnes.size(), 72u);
    EXPECT_EQ(b.s.diagonale1.size(), 128u);
    EXPECT_EQ(b.s.diagonale2.size(), 128u);
    // Positions no cell maps to keep their blanks.
    EXPECT_EQ(b.s.diagonale1.substr(106), std::string(22, ' '));
    EXPECT_EQ(b.s.diagonale2.substr(0, 7), std::string(7, ' '));
}

TEST(LineStrings, SharedDiagonalPositionKeepsTheRowZeroCell) {
    Board b;
    // X and Y would show in diagonale1 if the order of writing were turned round; the dashes
    // checked below come from the top border.
    b.g.setCell(0, 7, "X");
    b.g.setCell(1, 7, "Y");
    majchaines(b.s, b.g);
    // (0, 7) and (6, 0) share 64; (1, 7) and (7, 0) share 57; the row-0 cell is written later.
    EXPECT_EQ(b.s.diagonale1[63], '-');
    EXPECT_EQ(b.s.diagonale1[56], '-');
}

// (0, 7) has position 135 in diagonale2, past its 128 characters, so its code is left out and the
// string must not grow to take it.
TEST(LineStrings, BottomLeftCornerNeverChangesDiagonale2) {
    for (const char* code : {"V", "R", "X", "-"}) {
        Board b;
        majchaines(b.s, b.g);
        const std::string avant = b.s.diagonale2;
        b.g.setCell(0, 7, code);
        majchaines(b.s, b.g);
        EXPECT_EQ(b.s.diagonale2, avant) << code;
        EXPECT_EQ(b.s.diagonale2.size(), 128u);
    }
}

TEST(Outcome, FreshStringsGiveNoOutcome) {
    GameState s;
    initchaines(s, true);
    EXPECT_EQ(testgagnant(s), Outcome::noOutcome);
    EXPECT_EQ(s.gagnant, LineString::none);
}

TEST(Outcome, GreenRowWinMarksOnlyTheLineStringNotTheTable) {
    Board b;
    b.pose({{1, 6}, {2, 6}, {3, 6}, {4, 6}}, "V");
    EXPECT_EQ(b.outcome(), Outcome::greenWon);
    EXPECT_EQ(b.s.gagnant, LineString::lignes);
    EXPECT_EQ(b.s.lignes.substr(55, 4), "GGGG");
    EXPECT_EQ(b.g.cell(1, 6), "V");
}

TEST(Outcome, RedColumnWinIsMarkedWithH) {
    Board b;
    b.pose({{7, 3}, {7, 4}, {7, 5}, {7, 6}}, "R");
    // The two steps are called apart because the marks replace the letters: RRRR can be seen only
    // between them.
    majchaines(b.s, b.g);
    EXPECT_EQ(b.s.colonnes.substr(59, 4), "RRRR");
    EXPECT_EQ(testgagnant(b.s), Outcome::redWon);
    EXPECT_EQ(b.s.gagnant, LineString::colonnes);
    EXPECT_EQ(b.s.colonnes.substr(59, 4), "HHHH");
}

TEST(Outcome, DiagonalWinsAreFoundInBothDirections) {
    Board d1, d2;
    d1.pose({{5, 1}, {4, 2}, {3, 3}, {2, 4}}, "R");
    d2.pose({{1, 3}, {2, 4}, {3, 5}, {4, 6}}, "V");
    EXPECT_EQ(d1.outcome(), Outcome::redWon);
    EXPECT_EQ(d1.s.gagnant, LineString::diagonale1);
    EXPECT_EQ(d1.s.diagonale1.substr(64, 4), "HHHH");
    EXPECT_EQ(d2.outcome(), Outcome::greenWon);
    EXPECT_EQ(d2.s.gagnant, LineString::diagonale2);
    EXPECT_EQ(d2.s.diagonale2.substr(90, 4), "GGGG");
}

// The token at (4, 6) belongs to both fours. The one in lignes is taken and the marking ends
// there, so colonnes keeps its VVVV.
TEST(Outcome, MoveCompletingRowAndColumnMarksOnlyLignes) {
    Board b;
    b.pose({{1, 6}, {2, 6}, {3, 6}, {4, 6}}, "V");
    b.pose({{4, 3}, {4, 4}, {4, 5}}, "V");
    EXPECT_EQ(b.outcome(), Outcome::greenWon);
    EXPECT_EQ(b.s.gagnant, LineString::lignes);
    EXPECT_NE(b.s.colonnes.find("VVVV"), std::string::npos);
    EXPECT_EQ(b.s.colonnes.find("GGGG"), std::string::npos);
}

TEST(Outcome, RowOfSevenMarksTheFirstFourAndLeavesThree) {
    Board b;
    b.pose({{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}}, "V");
    EXPECT_EQ(b.outcome(), Outcome::greenWon);
    EXPECT_EQ(b.s.lignes.substr(55, 7), "GGGGVVV");
}

namespace {

// A full board without four in a row, row by row from the top.
void fillDrawn(Board& b) {
    // No row has more than two alike side by side, and the fourth reverses the others, which cuts
    // the columns into runs of three, one and two. The 23 V and 19 R could not come from alternate
    // play, but the outcome rests on the strings, not on the move counters.
    const char* rows[] = {"VVRRVVR", "VVRRVVR", "VVRRVVR", "RRVVRRV", "VVRRVVR", "VVRRVVR"};
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c)
            b.g.setCell(c, r, std::string(1, rows[r - 1][c - 1]));
}

} // namespace

TEST(Outcome, FullBoardWithoutFourIsADrawAndKeepsGagnant) {
    Board b;
    fillDrawn(b);
    b.s.gagnant = LineString::colonnes;
    b.s.colonnes.assign(72, ' ');
    majchaines(b.s, b.g);
    b.s.gagnant = LineString::none;
    EXPECT_EQ(testgagnant(b.s), Outcome::draw);
    EXPECT_EQ(b.s.gagnant, LineString::none);
}

TEST(Outcome, WinOnTheMoveThatFillsTheBoardIsAWin) {
    Board b;
    fillDrawn(b);
    // Turn the drawn board's top row into a green four by flipping its red cells there.
    b.pose({{1, 1}, {2, 1}, {3, 1}, {4, 1}}, "V");
    // The board is full and holds a four at once, so the win has to take precedence over the draw.
    EXPECT_EQ(b.outcome(), Outcome::greenWon);
    EXPECT_EQ(b.s.lignes.find(' '), std::string::npos);
}

TEST(Outcome, EarlierPositionAfterAWinFindsNothingInTheOldString) {
    Board b;
    b.pose({{1, 6}, {2, 6}, {3, 6}, {4, 6}}, "V");
    ASSERT_EQ(b.outcome(), Outcome::greenWon);
    b.g.setCell(4, 6, " ");
    EXPECT_EQ(b.outcome(), Outcome::noOutcome);
    // gagnant still names the string of the earlier win, so it has a meaning only together with a
    // winning outcome.
    EXPECT_EQ(b.s.gagnant, LineString::lignes);
}

TEST(Outcome, InitchainesEmptiesTheHistoryOnlyInSingleStation) {
    GameState s;
    s.listejeu = {"a", "b"};
    s.poscoup = 2;
    s.nbcoupsV = 1;
    // With false the two listed entries stay while the counters return to 0, so poscoup no longer
    // matches the list's length.
    initchaines(s, false);
    EXPECT_EQ(s.listejeu.size(), 2u);
    EXPECT_EQ(s.poscoup, 0);
    EXPECT_EQ(s.nbcoupsV, 0);
    initchaines(s, true);
    EXPECT_TRUE(s.listejeu.empty());
}

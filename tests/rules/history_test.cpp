/*
 * Checks a game kept as a list of 72-character board snapshots, one for each move: which snapshots
 * are sound, which token was played between two of them, and how the list is cut back. Expected
 * boards come from strings of column digits through historyOf and snapshotOf, and withCell then
 * changes a single cell to make a faulty one. The checks on a remote move build on the same
 * snapshots, since the opponent's move arrives as one more line.
 */
#include <gtest/gtest.h>

#include "rules/gestion_jeu.h"
#include "rules/history.h"
#include "support/game_history.h"

using namespace aligno;
using aligno::test::historyOf;
using aligno::test::snapshotOf;
using aligno::test::withCell;

namespace {

// Takes the history by value, so the caller's list, which several cases also pass as the recorded
// one, stays as it was.
std::vector<std::string> plus(std::vector<std::string> history, const std::string& line) {
    history.push_back(line);
    return history;
}

} // namespace

// Positions count from 1 and string indices from 0: cell (1, 1) is position 11 and index 10, after
// the nine characters of row 0 and one border dash.
TEST(Snapshot, CellIndexIsTheRowStringPositionLessOne) {
    for (int c = 0; c < Grille::ColCount; ++c)
        for (int r = 0; r < Grille::RowCount; ++r)
            EXPECT_EQ(cellIndex(c, r), static_cast<std::size_t>(positionLignes(c, r) - 1)) << c << "," << r;
}

TEST(Snapshot, EmptySnapshotIsTheLignesOfANewBoard) {
    Grille g;
    newBoard(g);
    GameState s;
    initchaines(s, true);
    majchaines(s, g);
    EXPECT_EQ(emptySnapshot(), s.lignes);
}

TEST(Snapshot, OnlyBorderDashesAndBlanksOrTokensOnPlayingCellsAreValid) {
    // Leaves a token at (4, 6) for the cases below to overwrite. A winning mark is refused even
    // there: a sound snapshot has only V or R as tokens.
    const std::string played = snapshotOf("4453");
    const struct {
        const char* what;
        std::string snapshot;
        bool valid;
    } cases[] = {
        {"empty board", emptySnapshot(), true},
        {"four tokens", played, true},
        {"one character short", played.substr(0, 71), false},
        {"one character more", played + " ", false},
        {"nothing", "", false},
        {"blank on the border", withCell(played, 0, 3, ' '), false},
        {"token on the border", withCell(played, 8, 7, 'V'), false},
        {"winning mark G", withCell(played, 4, 6, 'G'), false},
        {"winning mark H", withCell(played, 4, 6, 'H'), false},
        {"dash in the playing area", withCell(played, 2, 2, '-'), false},
        {"lower-case token", withCell(played, 4, 6, 'v'), false},
        {"NUL byte", withCell(played, 1, 1, '\0'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidSnapshot(c.snapshot), c.valid) << c.what;
}

// In 4454, moves 1, 2 and 4 fall in column 4, so the last is red at row 4. Any difference other
// than one blank turned into V or R gives no token, and so does a line of the wrong length.
TEST(Snapshot, NewTokenIsTheOneCellThatAnEmptyCellGains) {
    const struct {
        const char* what;
        std::string before, after;
        std::optional<NewToken> token;
    } cases[] = {
        {"opening move", emptySnapshot(), snapshotOf("4"), NewToken{4, 6, 'V'}},
        {"red on a stack", snapshotOf("445"), snapshotOf("4454"), NewToken{4, 4, 'R'}},
        {"corner cell", snapshotOf("77777"), snapshotOf("777777"), NewToken{7, 1, 'R'}},
        {"no change", snapshotOf("44"), snapshotOf("44"), std::nullopt},
        {"two tokens", snapshotOf("4"), snapshotOf("445"), std::nullopt},
        {"token removed", snapshotOf("44"), snapshotOf("4"), std::nullopt},
        {"token replaced", snapshotOf("4"), snapshotOf("4", 'R'), std::nullopt},
        {"not a token", emptySnapshot(), withCell(emptySnapshot(), 3, 6, 'x'), std::nullopt},
        {"short line", emptySnapshot(), snapshotOf("4").substr(0, 60), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<NewToken> got = newToken(c.before, c.after);
        ASSERT_EQ(got.has_value(), c.token.has_value()) << c.what;
        // Both are empty here, and there is no token to compare; reading an empty optional would
        // be undefined.
        if (!got) continue;
        EXPECT_EQ(got->column, c.token->column) << c.what;
        EXPECT_EQ(got->row, c.token->row) << c.what;
        EXPECT_EQ(got->code, c.token->code) << c.what;
    }
}

// The file must repeat the counted moves and add exactly one line, whose new token is the
// opponent's and rests on a token or on the bottom border. Recorded lines beyond the count are
// ignored: with 3 moves counted, 44534 recorded still admits the file 4453. In "earlier line
// changed", the board of 45 would follow from the recorded 4, but the file's own first line has 5,
// so it is refused.
TEST(RemoteMove, OnlyOneNewOpponentTokenResting) {
    const std::vector<std::string> none;
    const auto three = historyOf("445");
    const struct {
        const char* what;
        std::vector<std::string> file;
        std::vector<std::string> recorded;
        std::uint8_t moves;
        char opponent;
        bool valid;
    } cases[] = {
        {"green opens", historyOf("4"), none, 0, 'V', true},
        {"red answers on top", historyOf("44"), historyOf("4"), 1, 'R', true},
        {"green in the top row of a column of five",
         historyOf("22222"
                   "2"),
         historyOf("22222"), 5, 'R', true},
        {"recorded beyond the moves counted", historyOf("4453"), historyOf("44534"), 3, 'R', true},
        {"own colour", historyOf("4"), none, 0, 'R', false},
        {"floating above empty cells", plus(three, withCell(three.back(), 3, 3, 'R')), three, 3, 'R', false},
        {"floating one row high", plus(three, withCell(three.back(), 6, 5, 'R')), three, 3, 'R', false},
        {"floating above a stack", plus(three, withCell(three.back(), 4, 2, 'R')), three, 3, 'R', false},
        {"no new line", historyOf("44"), historyOf("44"), 2, 'V', false},
        {"two new lines", historyOf("445"), historyOf("4"), 1, 'R', false},
        {"earlier line changed", plus(historyOf("5"), snapshotOf("45")), historyOf("4"), 1, 'R', false},
        {"fewer recorded than counted", historyOf("445"), historyOf("4"), 2, 'V', false},
        {"two tokens in one move", plus(historyOf("4"), snapshotOf("445")), historyOf("4"), 1, 'R', false},
        {"token taken away", plus(historyOf("44"), snapshotOf("4")), historyOf("44"), 2, 'V', false},
        {"into a full column", plus(historyOf("111111"), withCell(snapshotOf("111111"), 1, 0, 'V')),
         historyOf("111111"), 6, 'V', false},
        {"winning mark", plus(historyOf("4"), withCell(snapshotOf("4"), 4, 5, 'H')), historyOf("4"), 1, 'R',
         false},
        {"line cut short", plus(historyOf("4"), snapshotOf("44").substr(0, 71)), historyOf("4"), 1, 'R',
         false},
        {"fini", plus(historyOf("4"), "fini"), historyOf("4"), 1, 'R', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidRemoteMove(c.file, c.recorded, c.moves, c.opponent), c.valid) << c.what;
}

// Moves count from 1, so the last of 42 belongs to the player who did not start.
TEST(Parity, OddMovesAreTheStartersAndEvenOnesTheOthers) {
    constexpr Colour V = Colour::green, R = Colour::red;
    const struct {
        std::size_t move;
        Colour starter, mover;
    } cases[] = {{1, V, V}, {2, V, R}, {3, V, V}, {42, V, R}, {1, R, R}, {2, R, V}, {41, R, R}, {42, R, V}};
    for (const auto& c : cases)
        EXPECT_EQ(moverOf(c.move, c.starter), c.mover) << c.move << " " << int(c.starter);
}

// The new entry N is already at the end and poscoup already counts it, so poscoup - 1 older
// entries stay in front of it: a, b, c, d, N with poscoup 3 leaves a, b, N. A poscoup past the end
// removes nothing.
TEST(History, AMoveFromAnEarlierPositionForgetsTheEntriesThatFollowedIt) {
    const struct {
        const char* what;
        std::vector<std::string> before;
        std::uint8_t poscoup;
        std::vector<std::string> after;
    } cases[] = {
        {"latest position", {"a", "b", "N"}, 3, {"a", "b", "N"}},
        {"two back", {"a", "b", "c", "d", "N"}, 3, {"a", "b", "N"}},
        {"from the empty board", {"a", "b", "N"}, 1, {"N"}},
        {"one back", {"a", "b", "N"}, 2, {"a", "N"}},
        {"position beyond the history", {"a", "N"}, 5, {"a", "N"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> history = c.before;
        dropFollowingEntries(history, c.poscoup);
        EXPECT_EQ(history, c.after) << c.what;
    }
}

TEST(History, TakeBackRemovesTheLastEntryAndTheHighestTokenOfTheColumn) {
    const struct {
        const char* what;
        std::string columns;
        int column;
        std::string board;
    } cases[] = {
        {"only token", "4", 4, ""},
        {"on a stack", "4454", 4, "445"},
        {"top row", "333333", 3, "33333"},
    };
    for (const auto& c : cases) {
        Grille g;
        newBoard(g);
        std::vector<std::string> history = historyOf(c.columns);
        // This refers into the history and dangles once takeBackMove removes the entry, so the
        // table is filled from it before that call.
        const std::string& last = history.back();
        for (int r = 1; r <= 6; ++r)
            for (int col = 1; col <= 7; ++col)
                g.setCell(col, r, std::string(1, last[cellIndex(col, r)]));
        // For 4454 the token at row 4 goes, which leaves the board of 445. The list and the table
        // are checked separately, as one could be taken back without the other.
        takeBackMove(history, g, c.column);
        EXPECT_EQ(history, historyOf(c.board)) << c.what;
        GameState s;
        initchaines(s, true);
        majchaines(s, g);
        EXPECT_EQ(s.lignes, snapshotOf(c.board)) << c.what;
    }
}

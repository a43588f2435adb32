/*
 * Feeds pairs of solver score and token count to outlookOf, then its result to markText, checking
 * both the outlook and the short text.
 */
#include <gtest/gtest.h>

#include "solver/score_text.h"

using namespace aligno::solver;

TEST(ScoreText, CountsTheMoversOwnMovesToTheEnd) {
    struct Case {
        int score, nbMoves;
        Outlook outlook;
        const char* mark;
    };
    using K = Outlook::Kind;
    // With 6 tokens down, 18 wins on the mover's next token and 17 one own move later. Halving
    // makes 7 tokens share that top score.
    const Case cases[] = {
        {21, 0, {K::win, 1}, "+1"},
        {1, 40, {K::win, 1}, "+1"},
        {18, 6, {K::win, 1}, "+1"},
        {18, 7, {K::win, 1}, "+1"},
        {17, 6, {K::win, 2}, "+2"},
        {2, 0, {K::win, 20}, "+20"},
        {0, 0, {K::draw, 0}, "="},
        {0, 41, {K::draw, 0}, "="},
        // Lost: the opponent's winning token follows the mover's n-th.
        {-18, 6, {K::loss, 1}, "-1"},
        {-17, 6, {K::loss, 2}, "-2"},
        {-1, 39, {K::loss, 1}, "-1"},
        {-6, 1, {K::loss, 15}, "-15"},
    };
    for (const Case& c : cases) {
        // A failed EXPECT lets the remaining rows run.
        EXPECT_EQ(outlookOf(c.score, c.nbMoves), c.outlook) << c.score << " at " << c.nbMoves;
        EXPECT_EQ(markText(outlookOf(c.score, c.nbMoves)), c.mark) << c.score << " at " << c.nbMoves;
    }
}

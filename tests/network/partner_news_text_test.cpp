/*
 * Checks the partner's part of the status line as a pure function of its input, and the small
 * calculations that feed it. PartnerTiming turns the times of moves and signs of life into a delay
 * and a silence, silenceToSay decides whether that silence is worth saying, and nextGameBegun
 * reads from the game file whether the partner has gone on to another game. Times are passed in as
 * milliseconds, so no test waits on a clock.
 */
#include <gtest/gtest.h>

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "network/partner_news_text.h"
#include "support/game_history.h"

using namespace aligno;
using aligno::test::historyOf;
using aligno::test::snapshotOf;
using aligno::test::withCell;

// What the status line says of the partner, from the state of play and what network play knows:
// the French texts as the source holds them (no translation is installed here).
namespace {

// `name` becomes part of the googletest name, so it must be unique and hold only letters, digits
// and underscores.
struct NewsCase {
    const char* name;
    NewsInput input;
    const char* said;
};

// This copy is green in these cases, so a red `joueur` means that the partner is to move. `coups`
// is the number of moves played: at 0 nothing can have been sent yet.
NewsInput playing(Colour joueur, std::uint8_t coups, PartnerNews news = {}) {
    return {true, Phase::inPlay, joueur, Colour::green, coups, QStringLiteral("Bob"), news};
}

// A delay of 0 stands for no reply timed so far, and the text then says "quelques secondes"
// instead of a number.
PartnerNews synchronised(int delaiS) {
    PartnerNews n;
    n.synchronised = true;
    n.delaiS = delaiS;
    return n;
}

// Only the silence is set. Its text is added after the turn, whichever player is to move.
PartnerNews silentFor(int s) {
    PartnerNews n;
    n.silenceS = s;
    return n;
}

PartnerNews nextGame() {
    PartnerNews n;
    n.partieSuivante = true;
    return n;
}

PartnerNews prepared() {
    PartnerNews n;
    n.suivantePreparee = true;
    return n;
}

PartnerNews awaitingFini() {
    PartnerNews n;
    n.attendFini = true;
    return n;
}

// Nine moves played and red to move, with this copy green: once the game is over the turn no
// longer shows, and only a next game prepared by the partner gives a text.
NewsInput over(PartnerNews news) {
    return {true, Phase::gameOver, Colour::red, Colour::green, 9, QStringLiteral("Bob"), news};
}

// The texts are built from parts joined by " · ": the turn, then "coup envoyé" when the partner is
// to move after at least one move, then one remark on delay, silence or next game. Silence is said
// in seconds at 42 and in whole minutes at 185, which gives 3. The remark on NOUVELLE PARTIE
// belongs to move 1 only; at move 3 the partner has evidently begun.
const NewsCase newsCases[] = {
    {"OwnTurnSaysSo", playing(Colour::green, 0), "À vous de jouer"},
    {"OwnTurnLaterInTheGame", playing(Colour::green, 6), "À vous de jouer"},
    {"PartnerOpensTheGame", playing(Colour::red, 0), "Au tour de Bob"},
    {"PartnerToMoveAfterOurMove", playing(Colour::red, 3), "Au tour de Bob · coup envoyé"},
    {"SynchronisedFolderGivesTheDelaySeen", playing(Colour::red, 3, synchronised(9)),
     "Au tour de Bob · coup envoyé · environ 9 s sur un dossier synchronisé"},
    {"SynchronisedFolderBeforeAnyReply", playing(Colour::red, 1, synchronised(0)),
     "Au tour de Bob · coup envoyé · quelques secondes sur un dossier synchronisé"},
    {"SynchronisedFolderWhenThePartnerOpens", playing(Colour::red, 0, synchronised(2)),
     "Au tour de Bob · environ 2 s par coup sur un dossier synchronisé"},
    {"SynchronisedFolderSaysNothingOnOwnTurn", playing(Colour::green, 2, synchronised(9)), "À vous de jouer"},
    {"SilentPartnerInSeconds", playing(Colour::red, 3, silentFor(42)),
     "Au tour de Bob · coup envoyé · dernier signe de vie de Bob il y a 42 s"},
    {"SilentPartnerInMinutesFromTwo", playing(Colour::green, 2, silentFor(185)),
     "À vous de jouer · dernier signe de vie de Bob il y a 3 min"},
    {"FirstMoveOfALaterGameWaitsForThePartnersNewGame", playing(Colour::red, 1, nextGame()),
     "Au tour de Bob · coup envoyé · Bob le recevra après avoir choisi NOUVELLE PARTIE"},
    {"LaterMovesOfALaterGameAreSentAsAny", playing(Colour::red, 3, nextGame()),
     "Au tour de Bob · coup envoyé"},
    {"StarterWaitingForTheEndToBeSeen", playing(Colour::green, 0, awaitingFini()),
     "La partie suivante commence dès que Bob a reçu le dernier coup"},
    {"PartnersNewGameSaidAfterTheEnd", over(prepared()),
     "Bob a préparé la partie suivante : NOUVELLE PARTIE pour la jouer"},
    {"NothingAfterTheEndUntilThePartnerBegins", over({}), ""},
    {"NothingInSingleStationPlay",
     {false, Phase::inPlay, Colour::red, Colour::green, 3, QStringLiteral("Bob"), {}},
     ""},
    {"NothingWhileWaitingForAPartner",
     {true, Phase::noGame, Colour::green, Colour::noColour, 0, QString(), silentFor(30)},
     ""},
    {"NothingBeforeThePairingGaveAColour",
     {true, Phase::inPlay, Colour::green, Colour::noColour, 0, QString(), {}},
     ""},
    {"PartnersPseudoCutToTenCharacters",
     {true, Phase::inPlay, Colour::green, Colour::red, 0, QStringLiteral("Bartholomew"), {}},
     "Au tour de Bartholome"},
};

struct PartnerNewsText : ::testing::TestWithParam<NewsCase> {};

} // namespace

TEST_P(PartnerNewsText, SaysWhatThePlayerNeedsToKnow) {
    // toStdString gives UTF-8, so the expected literals must be UTF-8 too for the accents and the
    // middle dot to match.
    EXPECT_EQ(partnerNewsText(GetParam().input).toStdString(), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(Cases, PartnerNewsText, ::testing::ValuesIn(newsCases),
                         [](const ::testing::TestParamInfo<NewsCase>& c) { return c.param.name; });

TEST(PartnerTiming, DelayIsHalfTheQuickestReplyInWholeSecondsAtLeastOne) {
    PartnerTiming t;
    EXPECT_EQ(t.delaiS(), 0);
    t.received(5000); // a reply with no move of ours before it says nothing
    EXPECT_EQ(t.delaiS(), 0);
    t.sent(10'000);
    // The reply took 31,000 - 10,000 = 21,000 ms, there and back, of which half is 10.5 s. The
    // next one takes 18,000 ms and brings the delay down to 9.
    t.received(31'000);
    EXPECT_EQ(t.delaiS(), 11); // 10.5 s rounds up
    t.sent(40'000);
    t.received(58'000);
    EXPECT_EQ(t.delaiS(), 9);
    t.sent(60'000);
    t.received(90'000); // slower: the quickest stays
    EXPECT_EQ(t.delaiS(), 9);
    t.sent(100'000);
    // Half of 300 ms is far below a second, but the result stays at 1 because 0 already means that
    // no reply was timed.
    t.received(100'300);
    EXPECT_EQ(t.delaiS(), 1);
    t.reset();
    EXPECT_EQ(t.delaiS(), 0);
}

TEST(PartnerTiming, SignOfLifeCountsFromItsLastChange) {
    PartnerTiming t;
    EXPECT_FALSE(t.sinceSign(1000).has_value());
    t.signOfLife({"Aligno vie 1", "1"}, 1000);
    EXPECT_EQ(t.sinceSign(4000), 3000);
    // The same lines at a later time do not restart the count: at 9000 it still runs from 1000,
    // hence 8000. Only the changed second line moves the start to 9000.
    t.signOfLife({"Aligno vie 1", "1"}, 4000); // read again, unchanged
    EXPECT_EQ(t.sinceSign(9000), 8000);
    t.signOfLife({"Aligno vie 1", "2"}, 9000);
    EXPECT_EQ(t.sinceSign(9500), 500);
}

TEST(SilenceToSay, OnlyWhenLaterThanTheWritersIntervalAndTheFoldersDelay) {
    struct Case {
        std::optional<std::int64_t> since;
        std::int64_t interval;
        int delaiS;
        int said;
    };
    // The limits fit interval plus delay plus two seconds, and the silence must be longer than
    // that: 3000 + 0 + 2000 = 5000 says nothing while 5001 does, and 15,000 + 10,000 + 2000 =
    // 27,000 says nothing while 27,001 does. The seconds said are cut, not rounded: 12,400 ms
    // gives 12.
    const Case cases[] = {
        {std::nullopt, 3000, 0, 0}, // a copy that follows the two files alone has no sign of life
        {4000, 3000, 0, 0},         {5000, 3000, 0, 0},      {5001, 3000, 0, 5},       {12'400, 3000, 0, 12},
        {20'000, 15'000, 10, 0},    {27'000, 15'000, 10, 0}, {27'001, 15'000, 10, 27},
    };
    for (const Case& c : cases)
        EXPECT_EQ(silenceToSay(c.since, c.interval, c.delaiS), c.said)
            << (c.since ? *c.since : -1) << " ms, interval " << c.interval << ", delay " << c.delaiS;
}

TEST(NextGameBegun, AnEmptiedFileOrThePartnersFirstMoveAndNothingElse) {
    const std::vector<std::string> finished = historyOf("1212121"); // green won, green started
    std::vector<std::string> withFini = finished;
    withFini.push_back("fini");
    struct Case {
        const char* what;
        std::vector<std::string> file;
        std::vector<std::string> listejeu;
        bool begun;
    };
    // Red is the partner throughout. An emptied file counts only if this copy has a game to
    // compare it with, and a first move only if the file holds exactly one position with a single
    // red token that rests on the bottom row. The finished game, with or without "fini", is still
    // the old one.
    const Case cases[] = {
        {"emptied", {}, finished, true},
        {"emptied, fini here", {}, withFini, true},
        {"red's first move", {snapshotOf("4", 'R')}, withFini, true},
        {"the finished game", finished, finished, false},
        {"the finished game and fini", withFini, finished, false},
        {"fini alone", {"fini"}, finished, false},
        {"green's first move: not the partner's", {snapshotOf("4")}, finished, false},
        {"a floating token", {withCell(snapshotOf(""), 4, 3, 'R')}, finished, false},
        {"two moves", historyOf("45", 'R'), finished, false},
        {"no game here yet", {}, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextGameBegun(c.file, c.listejeu, Colour::red), c.begun) << c.what;
}

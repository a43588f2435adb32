/*
 * Checks the decisions of network play as functions of what a copy reads: the players file, the
 * game file and the signs of life that copies leave in the shared folder. The first tests take one
 * read, with the odd read before it where that matters, and expect one decision. The Liveness
 * tests feed LifeWatch a series of looks and ask it about a moment given by the test, then check
 * what is concluded from its answers. The last group covers folders carried by a sync service.
 * Literal bytes pass through the program's own line reader, so the decisions see the lists that
 * real files would give.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "network/protocol.h"
#include "platform/string_list.h"
#include "support/game_history.h"

using namespace aligno;
using namespace aligno::protocol;
using aligno::test::historyOf;
using aligno::test::snapshotOf;
using aligno::test::withCell;

// The decisions of network play, each from the bytes of the shared files as another copy (or
// anyone) left them: the races that two windows play out reduce to what a tick reads.
namespace {

// An empty string gives no line at all, while "\r\n" gives one empty line; the decisions treat the
// two differently.
QStringList players(const char* bytes) {
    return StringList::fromBytes(QByteArray(bytes));
}

// Null means that the tick before read nothing unexpected. An empty string is a real earlier read
// that found the file empty, so the two must not be merged.
std::optional<QStringList> previousRead(const char* bytes) {
    if (!bytes) return std::nullopt;
    return players(bytes);
}

// The game file as a copy reads it back: CR LF after each line.
std::vector<std::string> gameFile(const std::vector<std::string>& entries) {
    // Going through bytes and back, instead of using the entries directly, also checks that
    // positions survive the line reader, their blanks included.
    QByteArray bytes;
    for (const std::string& e : entries)
        bytes += QByteArray::fromStdString(e) + "\r\n";
    std::vector<std::string> read;
    for (const QString& l : StringList::fromBytes(bytes))
        read.push_back(l.toStdString());
    return read;
}

// The list is taken by value, so the caller's history stays as it was and can serve in several
// cases.
std::vector<std::string> plus(std::vector<std::string> entries, const std::string& line) {
    entries.push_back(line);
    return entries;
}

} // namespace

TEST(Protocol, ReseauWaitsJoinsOrFindsAGameUnderWay) {
    // Only the number of lines decides: none means wait, one means join, two or more mean that a
    // game is under way.
    const struct {
        const char* file;
        Arrival expected;
    } cases[] = {
        {"", Arrival::wait},
        {"Alice\r\n", Arrival::join},
        // An empty line is a waiting player without a pseudo.
        {"\r\n", Arrival::join},
        {"Alice\r\nBob\r\n", Arrival::full},
        {"Alice\r\nBob\r\nCarl\r\n", Arrival::full},
    };
    for (const auto& c : cases)
        EXPECT_EQ(onReseau(players(c.file)), c.expected) << c.file;
}

TEST(Protocol, AfterThePromptThePlayersFileReadAgainDecides) {
    // `before` is what the player was asked about and `now` is what the file holds after the
    // answer. The answer stands only if its ground still does: a joiner still finds the same
    // single line, or nobody is there. An emptied file turns a joiner into the one who waits;
    // anything else makes the question out of date, so it is put again.
    const struct {
        const char* what;
        bool joining;
        const char* before;
        const char* now;
        AfterPrompt expected;
    } cases[] = {
        {"the waiting player is still alone", true, "Alice\r\n", "Alice\r\n", AfterPrompt::join},
        {"the waiting player left meanwhile", true, "Alice\r\n", "", AfterPrompt::wait},
        {"a second joiner was quicker", true, "Alice\r\n", "Alice\r\nCarl\r\n", AfterPrompt::askAgain},
        {"another player waits in its place", true, "Alice\r\n", "Carl\r\n", AfterPrompt::askAgain},
        {"still nobody waits", false, "", "", AfterPrompt::wait},
        {"another copy registered while the prompt was open", false, "", "Bob\r\n", AfterPrompt::askAgain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(afterPrompt(c.joining, players(c.before), players(c.now)), c.expected) << c.what;
}

TEST(Protocol, AWaitingCopyActsOnAnUnexpectedPlayersFileOnlyWhenReadTwice) {
    const QStringList expected = players("Alice\r\n");
    // Two reads are acted on at once: this copy's line alone, and this copy's line first with
    // another after it. Others may be a write caught halfway, so they must come twice in a row
    // with the same content: "Ali" and then "Bob" is still seenOnce, because the second read
    // differs from the first. With this copy's line in second place the pair is not one it was
    // joined in, hence `full` and not partnerArrived.
    const struct {
        const char* what;
        const char* read;
        const char* previous; // the unexpected read of the tick before, if any
        Waiting decision;
    } cases[] = {
        {"as registered", "Alice\r\n", nullptr, Waiting::unchanged},
        {"as registered after an odd read", "Alice\r\n", "Ali", Waiting::unchanged},
        {"a partner joined", "Alice\r\nBob\r\n", nullptr, Waiting::partnerArrived},
        {"a partner joined after an odd read", "Alice\r\nBob\r\n", "Alice\r\n\r\n", Waiting::partnerArrived},
        {"emptied, once", "", nullptr, Waiting::seenOnce},
        {"emptied, twice", "", "", Waiting::rewriteOwnLine},
        {"half-written, once", "Ali", nullptr, Waiting::seenOnce},
        {"half-written, then something else", "Bob\r\n", "Ali", Waiting::seenOnce},
        {"overwritten by another registration, once", "Bob\r\n", nullptr, Waiting::seenOnce},
        {"overwritten by another registration, twice", "Bob\r\n", "Bob\r\n", Waiting::joinTheOther},
        {"two others paired, twice", "Bob\r\nCarl\r\n", "Bob\r\nCarl\r\n", Waiting::full},
        {"this copy's line second, twice", "Bob\r\nAlice\r\n", "Bob\r\nAlice\r\n", Waiting::full},
    };
    // The previous read is passed in and not kept by the function, so the caller has to remember
    // the unexpected read from one tick to the next.
    for (const auto& c : cases)
        EXPECT_EQ(whileWaiting(players(c.read), expected, QStringLiteral("Alice"), previousRead(c.previous)),
                  c.decision)
            << c.what;
}

TEST(Protocol, APairedCopyLearnsThatItsPartnerLeftOrThatItsPlaceWasTaken) {
    const QStringList pair = players("Alice\r\nBob\r\n");
    // This copy is Bob, the second line, and Alice is the partner. Its own line alone is enough at
    // the first read to tell that the partner left; other odd contents need the same read twice.
    // After that it depends on who remains: Alice alone means that only this copy's line was lost
    // and the pair is written again, Alice with Carl means that the place went to Carl, and Carl
    // with Bob means that Alice is gone. A third line beside both players does not end the
    // pairing.
    const struct {
        const char* what;
        const char* read;
        const char* previous;
        Paired decision;
    } cases[] = {
        {"as paired", "Alice\r\nBob\r\n", nullptr, Paired::unchanged},
        {"as paired after an odd read", "Alice\r\nBob\r\n", "Alice\r\n", Paired::unchanged},
        {"only this copy's line left", "Bob\r\n", nullptr, Paired::partnerGone},
        {"emptied, once", "", nullptr, Paired::seenOnce},
        {"emptied, twice", "", "", Paired::partnerGone},
        {"another player instead of the partner, twice", "Carl\r\nBob\r\n", "Carl\r\nBob\r\n",
         Paired::partnerGone},
        {"only the partner's line, once", "Alice\r\n", nullptr, Paired::seenOnce},
        {"only the partner's line, twice", "Alice\r\n", "Alice\r\n", Paired::rewritePair},
        {"another copy beside the partner, once", "Alice\r\nCarl\r\n", nullptr, Paired::seenOnce},
        {"another copy beside the partner, twice", "Alice\r\nCarl\r\n", "Alice\r\nCarl\r\n",
         Paired::placeTaken},
        {"a third line, twice", "Alice\r\nBob\r\nCarl\r\n", "Alice\r\nBob\r\nCarl\r\n", Paired::stillThere},
        {"the pair the other way round, once", "Bob\r\nAlice\r\n", nullptr, Paired::seenOnce},
        // Each copy joined the other: left alone, both wait for the greens' first move.
        {"the pair the other way round, twice", "Bob\r\nAlice\r\n", "Bob\r\nAlice\r\n", Paired::crossed},
        {"the other way round among others, twice", "Bob\r\nAlice\r\nCarl\r\n", "Bob\r\nAlice\r\nCarl\r\n",
         Paired::stillThere},
    };
    // The own pseudo comes before the partner's; swapping these two arguments would turn "partner
    // gone" into "own line lost".
    for (const auto& c : cases)
        EXPECT_EQ(whilePaired(players(c.read), pair, QStringLiteral("Bob"), QStringLiteral("Alice"),
                              previousRead(c.previous)),
                  c.decision)
            << c.what;
}

TEST(Protocol, TheGameFileHoldsOneValidMoveOfTheOpponentOrNothingNew) {
    // Two moves, green in column 1 and red in column 2, so green is next and a copy playing red
    // expects exactly one more position.
    const std::vector<std::string> twelve = historyOf("12");
    const std::vector<std::string> lastGame = historyOf("1212121");
    // `listejeu` is the history this copy holds and `moves` the number of moves played in the
    // current game. The file may repeat the history, or add one position that differs from the
    // last by a single resting token of the opponent's colour. "133" is refused although it has
    // three positions, as its second one differs from "12". At 0 moves `listejeu` may still be
    // that of the last game, and then the same old file, or an empty one, only means waiting.
    const struct {
        const char* what;
        std::vector<std::string> file;
        std::vector<std::string> listejeu;
        std::uint8_t moves;
        Colour macouleur;
        GameFile decision;
    } cases[] = {
        {"this copy's own move last", twelve, twelve, 2, Colour::red, GameFile::waiting},
        {"the opponent's next move", historyOf("123"), twelve, 2, Colour::red, GameFile::remoteMove},
        {"the opponent's move at the far side", historyOf("127"), twelve, 2, Colour::red,
         GameFile::remoteMove},
        {"two moves at once", historyOf("1234"), twelve, 2, Colour::red, GameFile::refused},
        {"a move lost", historyOf("1"), twelve, 2, Colour::red, GameFile::refused},
        {"an earlier move changed", historyOf("133"), twelve, 2, Colour::red, GameFile::refused},
        {"this copy's colour played by the other", plus(twelve, withCell(twelve.back(), 3, 6, 'R')), twelve,
         2, Colour::red, GameFile::refused},
        {"a token that does not rest on anything", plus(twelve, withCell(twelve.back(), 5, 3, 'V')), twelve,
         2, Colour::red, GameFile::refused},
        {"a new line that is not a position", plus(twelve, "xyz"), twelve, 2, Colour::red, GameFile::refused},
        {"\"fini\" in the middle of a game", plus(twelve, "fini"), twelve, 2, Colour::red, GameFile::refused},
        {"the board as the other copy sees it after green's move", historyOf("1"), historyOf("1"), 1,
         Colour::green, GameFile::waiting},
        {"red's answer", historyOf("14"), historyOf("1"), 1, Colour::green, GameFile::remoteMove},
        // A new game, before its first move: the last game's file, ended or not, or an empty one.
        {"the last game", lastGame, lastGame, 0, Colour::red, GameFile::waiting},
        {"the last game and its end", plus(lastGame, "fini"), plus(lastGame, "fini"), 0, Colour::red,
         GameFile::waiting},
        {"the file emptied by the starter", {}, lastGame, 0, Colour::red, GameFile::waiting},
        {"the starter's first move", historyOf("4", 'R'), {}, 0, Colour::green, GameFile::remoteMove},
        {"the first move in this copy's colour", historyOf("4"), {}, 0, Colour::green, GameFile::refused},
    };
    // The file goes through gameFile while `listejeu` is passed as it is, so a difference made by
    // writing and reading back would show as a refusal.
    for (const auto& c : cases)
        EXPECT_EQ(onGameFile(gameFile(c.file), c.listejeu, c.moves, c.macouleur), c.decision) << c.what;
}

TEST(Protocol, TheStarterOfTheNextGameEmptiesTheFileOnceTheEndWasSeen) {
    const std::vector<std::string> last = historyOf("1727375");
    // The starter waits here for the other copy's "fini" before it clears the file. A "fini" in
    // its own `listejeu` does not count: the file must show the same moves followed by exactly
    // one. An empty file means that the step is already done, while a shorter game, another game
    // or a second "fini" is refused.
    const struct {
        const char* what;
        std::vector<std::string> file;
        std::vector<std::string> listejeu;
        Fini decision;
    } cases[] = {
        {"the final move only", last, last, Fini::waiting},
        {"the final move, this copy having written the end", last, plus(last, "fini"), Fini::waiting},
        {"the final move and its end", plus(last, "fini"), last, Fini::seen},
        {"already empty", {}, last, Fini::emptied},
        {"a move lost", historyOf("172737"), last, Fini::refused},
        {"another game", historyOf("1"), last, Fini::refused},
        {"the end twice", plus(plus(last, "fini"), "fini"), last, Fini::refused},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whileAwaitingFini(gameFile(c.file), c.listejeu), c.decision) << c.what;
}

TEST(Protocol, TheEndIsWrittenOnlyOverTheFinalMove) {
    const std::vector<std::string> partie = historyOf("1212121");
    // `read` tells a file that could not be read from one that is empty, since both come with an
    // empty list. Unreadable, it is written all the same; empty, it has been cleared for the next
    // game, and a "fini" would spoil that. When it was read, it must equal the game exactly, so an
    // end already there is not written twice.
    const struct {
        const char* what;
        bool read;
        std::vector<std::string> file;
        bool writes;
    } cases[] = {
        {"the final move as read", true, partie, true},
        {"the file could not be read", false, {}, true},
        {"the other copy began the next game", true, historyOf("4"), false},
        {"the other copy emptied the file", true, {}, false},
        {"the end already written", true, plus(partie, "fini"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writesFini(c.read, gameFile(c.file), partie), c.writes) << c.what;
}

TEST(Protocol, AnUnexpectedReadCountsOnlyWhenTheSameAsTheOneBefore) {
    // No earlier read and an earlier empty read differ: the first gives no confirmation, while the
    // second confirms an empty file, as the last check shows.
    EXPECT_FALSE(readTwice(players("Bob\r\n"), std::optional<QStringList>()));
    EXPECT_FALSE(readTwice(players("Bob\r\n"), previousRead("Bo")));
    EXPECT_TRUE(readTwice(players("Bob\r\n"), previousRead("Bob\r\n")));
    EXPECT_TRUE(readTwice(players(""), previousRead("")));
}

namespace {

// The ids have sixteen lower-case hexadecimal digits, the form the file name needs. The two A ids
// stand for two copies run under the same pseudo, one after the other or side by side.
const QString idA = QStringLiteral("00000000000000a1");
const QString idA2 = QStringLiteral("00000000000000a2");
const QString idB = QStringLiteral("00000000000000b1");

// A sign of life as its owner writes it and another copy reads it back.
Reading reading(const QString& id, const char* pseudo, std::uint64_t compteur, bool ended = false,
                std::optional<std::int64_t> writtenAt = std::nullopt) {
    // The last two fields are the same in all readings, so between two readings of one id and
    // pseudo only the counter changes the content. `ended` and `writtenAt` are not part of the
    // content: they travel beside it.
    const SignOfLife life{id, compteur, QString::fromUtf8(pseudo), QStringLiteral("boot"), 42};
    return {signOfLifeName(id), StringList::fromBytes(StringList::toBytes(signOfLifeLines(life))), ended,
            writtenAt};
}

// One look at the folder: when, and what it held.
struct Look {
    // In milliseconds on the reader's clock, the one that the liveness time is measured by.
    std::int64_t at;
    std::vector<Reading> readings;
};

} // namespace

TEST(Liveness, ASignOfLifeReadsBackAsWrittenAndAnyOtherContentIsNone) {
    // The counter is the largest that 64 unsigned bits hold, so reading it through a signed or
    // narrower type would fail here. The accented pseudo does the same for the encoding.
    const SignOfLife life{idA, 18446744073709551615u, QStringLiteral("Hélène"), QStringLiteral("4f1c-..."),
                          123456};
    const QString name = signOfLifeName(idA);
    EXPECT_EQ(name, QStringLiteral("Alignovie-00000000000000a1.txt"));
    EXPECT_EQ(parseSignOfLife(name, StringList::fromBytes(StringList::toBytes(signOfLifeLines(life)))), life);
    // A small number is padded with zeros to sixteen digits, or the name built from it would not
    // be recognised.
    EXPECT_EQ(signOfLifeId(0xa1), idA);

    // The cases depart from the valid form, which is the header with its version, the id, the
    // counter, the pseudo, a line that may be empty, and a number. In the last case the id inside
    // agrees with the name, so it is the form "A1" itself that is refused. "Onze lettres" has
    // twelve characters, the space included.
    const struct {
        const char* what;
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"empty", "Alignovie-00000000000000a1.txt", ""},
        {"half-written", "Alignovie-00000000000000a1.txt", "Aligno vie 1\r\n00000000000000a1\r\n12"},
        {"another id than its name's", "Alignovie-00000000000000a1.txt",
         "Aligno vie 1\r\n00000000000000b1\r\n1\r\nAlice\r\n\r\n7\r\n"},
        {"another version", "Alignovie-00000000000000a1.txt",
         "Aligno vie 2\r\n00000000000000a1\r\n1\r\nAlice\r\n\r\n7\r\n"},
        {"a counter that is not a number", "Alignovie-00000000000000a1.txt",
         "Aligno vie 1\r\n00000000000000a1\r\n-1\r\nAlice\r\n\r\n7\r\n"},
        {"a pseudo too long", "Alignovie-00000000000000a1.txt",
         "Aligno vie 1\r\n00000000000000a1\r\n1\r\nOnze lettres\r\n\r\n7\r\n"},
        {"binary", "Alignovie-00000000000000a1.txt", QByteArray("\xff\xfe\x01\r\n\x80\x81", 7)},
        {"a name that is not a sign of life's", "Alignovie-A1.txt",
         "Aligno vie 1\r\nA1\r\n1\r\nAlice\r\n\r\n7\r\n"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(parseSignOfLife(QString::fromUtf8(r.name), StringList::fromBytes(r.bytes)), std::nullopt)
            << r.what;
    // The pseudo's line may be anything a pseudo can be, the empty one included.
    EXPECT_TRUE(parseSignOfLife(
        name, StringList::fromBytes("Aligno vie 1\r\n00000000000000a1\r\n1\r\n\r\n\r\n7\r\n")));
}

TEST(Liveness, APlayerIsJudgedByTheReadersClockFromTheLastChangeOfItsSignOfLife) {
    constexpr std::int64_t liveness = 1000;
    // A sign is alive while its last change is at most 1000 ms old: changed at 900 it is alive at
    // 1800, and unchanged since 0 it is alive at 1000 and silent at 1001, a look at 600 with the
    // same counter changing nothing. Removal needs two looks without it and a quarter of the time,
    // 250 ms, from the first of them: missing since 100, it is alive at 340 and gone at 350. A
    // pseudo that is followed is tied to one id, so another id taking over is idChanged, not
    // alive.
    const struct {
        const char* what;
        std::vector<Look> looks;
        bool followed; // the pseudo was followed from the first look (a pairing)
        std::int64_t now;
        Life expected;
    } cases[] = {
        {"never wrote a sign of life", {{0, {}}, {5000, {}}}, true, 5000, Life::unknown},
        {"another player's sign of life only", {{0, {reading(idB, "Bob", 1)}}}, true, 10, Life::unknown},
        {"changing",
         {{0, {reading(idA, "Alice", 1)}}, {900, {reading(idA, "Alice", 2)}}},
         true,
         1800,
         Life::alive},
        {"unchanged within the liveness time", {{0, {reading(idA, "Alice", 1)}}}, true, 1000, Life::alive},
        {"unchanged beyond it",
         {{0, {reading(idA, "Alice", 1)}}, {600, {reading(idA, "Alice", 1)}}},
         true,
         1001,
         Life::silent},
        {"first seen unchanged for hours: only this copy's clock counts",
         {{0, {reading(idA, "Alice", 7)}}},
         false,
         999,
         Life::alive},
        {"missing from one look: still there",
         {{0, {reading(idA, "Alice", 1)}}, {100, {}}, {200, {reading(idA, "Alice", 2)}}},
         true,
         300,
         Life::alive},
        {"missing from two looks, for less than a quarter of the liveness time: still there",
         {{0, {reading(idA, "Alice", 1)}}, {100, {}}, {200, {}}},
         true,
         340,
         Life::alive},
        {"missing from two looks, for a quarter of the liveness time: removed",
         {{0, {reading(idA, "Alice", 1)}}, {100, {}}, {200, {}}},
         true,
         350,
         Life::gone},
        {"written by a process of this machine that ended",
         {{0, {reading(idA, "Alice", 1, true)}}},
         true,
         10,
         Life::gone},
        {"a new id after the one followed",
         {{0, {reading(idA, "Alice", 1)}},
          {100, {reading(idA2, "Alice", 1)}},
          {200, {reading(idA2, "Alice", 2)}}},
         true,
         300,
         Life::idChanged},
        {"a new id beside the one followed, both changing",
         {{0, {reading(idA, "Alice", 1)}}, {100, {reading(idA, "Alice", 2), reading(idA2, "Alice", 1)}}},
         true,
         200,
         Life::alive},
        {"a new id beside the one followed gone silent",
         {{0, {reading(idA, "Alice", 1)}}, {1500, {reading(idA, "Alice", 1), reading(idA2, "Alice", 1)}}},
         true,
         1500,
         Life::idChanged},
        {"not followed: a new life beside a silent one counts",
         {{0, {reading(idA, "Alice", 1)}}, {1500, {reading(idA, "Alice", 1), reading(idA2, "Alice", 1)}}},
         false,
         1500,
         Life::alive},
        {"not followed: silent", {{0, {reading(idA, "Alice", 1)}}}, false, 1001, Life::silent},
        {"not followed: removed",
         {{0, {reading(idA, "Alice", 1)}}, {100, {}}, {200, {}}},
         false,
         400,
         Life::gone},
        {"a damaged sign of life is not one",
         {{0, {{signOfLifeName(idA), {QStringLiteral("Aligno")}, false, std::nullopt}}}},
         true,
         5000,
         Life::unknown},
    };
    for (const auto& c : cases) {
        // A new watch for each case, since it remembers signs from earlier looks.
        LifeWatch watch(liveness);
        bool first = true;
        for (const Look& look : c.looks) {
            // The last argument is this copy's own id. It is in none of the readings, so nothing
            // is left out of the judgement here.
            watch.observe(look.at, look.readings, QStringLiteral("00000000000000c1"));
            // Following picks from the signs already seen, so it has to come after the first look.
            // Done again after a later look it could pick the new id and hide an idChanged.
            if (first && c.followed) watch.follow(QStringLiteral("Alice"));
            first = false;
        }
        EXPECT_EQ(watch.of(QStringLiteral("Alice"), c.now), c.expected) << c.what;
    }
}

// A copy that left and came back under the same pseudo just before the pairing: the sign of life
// it removed, still remembered from an earlier look, is not the one followed.
TEST(Liveness, FollowingStartsWithTheSignOfLifeOfTheLastLook) {
    LifeWatch watch(1000);
    // The first id is seen at 0 only; at 100 it is missing, but a single look is too few to call
    // it removed, so the watch still remembers it.
    watch.observe(0, {reading(idA, "Alice", 1)}, QString());
    watch.observe(100, {reading(idA2, "Alice", 1)}, QString());
    watch.follow(QStringLiteral("Alice"));
    EXPECT_EQ(watch.followedId(QStringLiteral("Alice")), idA2);
    watch.observe(200, {reading(idA2, "Alice", 2)}, QString());
    // Had the first id been followed, it would be missing from two looks with another in its
    // place, and the answer would be idChanged.
    EXPECT_EQ(watch.of(QStringLiteral("Alice"), 300), Life::alive);
}

TEST(Liveness, OwnSignOfLifeIsNeverJudgedAndWaitingOnStartsTheTimeAgain) {
    LifeWatch watch(1000);
    // The reading's id equals the own id given here, so the watch takes no note of it and has
    // nothing to say of Alice, however late it is asked.
    watch.observe(0, {reading(idA, "Alice", 1)}, idA);
    EXPECT_EQ(watch.of(QStringLiteral("Alice"), 5000), Life::unknown);

    watch.observe(0, {reading(idB, "Bob", 1)}, idA);
    watch.follow(QStringLiteral("Bob"));
    EXPECT_EQ(watch.followedId(QStringLiteral("Bob")), idB);
    ASSERT_EQ(watch.of(QStringLiteral("Bob"), 1500), Life::silent);
    // The followed sign itself does not count as another life, and no second Bob has been seen
    // yet.
    EXPECT_FALSE(watch.anotherAlive(QStringLiteral("Bob"), 1500));
    watch.observe(1500, {reading(idB, "Bob", 1), reading(QStringLiteral("00000000000000b2"), "Bob", 1)}, idA);
    EXPECT_TRUE(watch.anotherAlive(QStringLiteral("Bob"), 1500));
    // The second Bob was first seen at 1500 and has not changed since: at 2600 that is 1100 ms,
    // beyond the liveness time.
    EXPECT_FALSE(watch.anotherAlive(QStringLiteral("Bob"), 2600));
    // The time of the followed sign starts again at 1500 although it did not change: 900 ms later
    // it is alive, 1100 ms later silent again.
    watch.waitOn(QStringLiteral("Bob"), 1500);
    EXPECT_EQ(watch.of(QStringLiteral("Bob"), 2400), Life::alive);
    EXPECT_EQ(watch.of(QStringLiteral("Bob"), 2600), Life::silent);
}

TEST(Liveness, AtReseauALineWhoseOwnerIsSilentOrGoneCountsAsAbsent) {
    LifeWatch watch(1000);
    watch.observe(0,
                  {reading(idA, "Alice", 1), reading(idB, "Bob", 1, true),
                   reading(QStringLiteral("00000000000000d1"), "Dan", 1)},
                  QString());
    // The second look separates the three: Alice's counter moved, so she is alive; Dan's has stood
    // still for 1500 ms, so he is silent; Bob's sign is that of a process that ended.
    watch.observe(1500,
                  {reading(idA, "Alice", 2), reading(idB, "Bob", 1, true),
                   reading(QStringLiteral("00000000000000d1"), "Dan", 1)},
                  QString());
    // Lines whose owner is silent or gone are dropped, and the remaining ones keep their order.
    // Carl has no sign at all, which is no evidence against him, so his line stays.
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"Alice\r\n", "Alice\r\n"},
        {"Bob\r\n", ""},
        {"Dan\r\n", ""},
        {"Alice\r\nBob\r\n", "Alice\r\n"},
        {"Bob\r\nAlice\r\n", "Alice\r\n"},
        // A copy that follows the two files alone is there as today.
        {"Carl\r\nDan\r\n", "Carl\r\n"},
        {"Carl\r\n", "Carl\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutAbsent(players(c.file), watch, 1500), players(c.expected)) << c.file;
}

// A line of the players file is judged by the signs of life that belong to it: a stale listing, or
// signs left by ended copies under the same pseudo, never take a new player for gone.
namespace {
// One step of a case, either a look or a read; the helpers below fill one and leave the other
// unset. A null `players` means no read, whereas an empty string is a read that found nobody,
// which is what later lets a line be seen to appear.
struct Event {
    std::int64_t at;
    std::optional<std::vector<Reading>> look; // a look at the folder
    const char* players = nullptr;            // a read of the players file
    std::optional<std::int64_t> playersTime;  // its time on the server, as the last look listed it
};
Event look(std::int64_t at, std::vector<Reading> readings) {
    return {at, std::move(readings), nullptr, std::nullopt};
}
// Without a time the file's age on the server is unknown, and the line can be dated only by the
// reads between which it appeared.
Event read(std::int64_t at, const char* players, std::optional<std::int64_t> time = std::nullopt) {
    return {at, std::nullopt, players, time};
}
} // namespace

TEST(Liveness, ALineCountsAsAbsentOnlyOnEvidenceAboutItsOwnOwner) {
    constexpr std::int64_t liveness = 1000;
    const QString ann2 = QStringLiteral("00000000000000a3");
    // A sign is evidence only if it belongs to the line, and there are two ways to tell. With
    // server times, it may not be much older than the file: 4000 against 5000 still belongs, 100
    // against 60,000 does not. Without them the order of reads counts: a sign known well before
    // the line appeared is an earlier copy's, and one first seen after it may be its owner's. Even
    // a sign that belongs takes the line out only when it has ended or fallen silent.
    const struct {
        const char* what;
        std::vector<Event> events;
        std::int64_t now;
        bool absent;
    } cases[] = {
        // Signs left by copies that ended are older than the line: they say nothing of it.
        {"an old ended sign and a new line",
         {look(0, {reading(idA, "Ann", 1, true, 100)}), read(0, "Ann\r\n", 60000)},
         0,
         false},
        {"an old ended sign and a new line, long after",
         {look(0, {reading(idA, "Ann", 1, true, 100)}), read(0, "Ann\r\n", 60000),
          look(5000, {reading(idA, "Ann", 1, true, 100)}), read(5000, "Ann\r\n", 60000)},
         5000,
         false},
        {"a listing that does not yet show the new sign",
         {look(0, {reading(idA, "Ann", 1, false, 100)}), read(0, ""), read(1000, ""),
          look(1500, {reading(idA, "Ann", 1, false, 100)}), read(1600, "Ann\r\n"),
          look(2000, {reading(idA, "Ann", 1, false, 100)})},
         2000,
         false},
        {"two old signs and no new one",
         {look(0, {reading(idA, "Ann", 1, true, 100), reading(idA2, "Ann", 1, false, 200)}),
          look(1500, {reading(idA, "Ann", 1, true, 100), reading(idA2, "Ann", 1, false, 200)}),
          read(1500, "Ann\r\n", 9000)},
         1500,
         false},
        // What still takes a line out.
        {"a dead copy's line: its sign written after the file took its line, ended",
         {look(0, {reading(idA, "Ann", 1, true, 5000)}), read(0, "Ann\r\n", 4999)},
         0,
         true},
        {"the sign written just before its line, ended",
         {look(0, {reading(idA, "Ann", 1, true, 4000)}), read(0, "Ann\r\n", 5000)},
         0,
         true},
        {"a line seen to appear with its sign, both older than the liveness time, the sign silent",
         {read(0, ""), look(100, {reading(idA, "Ann", 1)}), read(100, "Ann\r\n"),
          look(1500, {reading(idA, "Ann", 1)}), read(1500, "Ann\r\n")},
         1500,
         true},
        {"a line seen to appear less than the liveness time ago, its sign silent",
         {look(0, {reading(idA, "Ann", 1)}), read(0, ""), read(700, "Ann\r\n"),
          look(1500, {reading(idA, "Ann", 1)})},
         1500,
         false},
        {"a line seen to appear, its new sign alive beside an ended one",
         {look(0, {reading(idA, "Ann", 1, true)}), read(0, ""), read(500, "Ann\r\n"),
          look(600, {reading(idA, "Ann", 1, true), reading(ann2, "Ann", 1)}),
          look(1900, {reading(idA, "Ann", 1, true), reading(ann2, "Ann", 2)}), read(1900, "Ann\r\n")},
         1900,
         false},
        {"there at the first read, a sign first seen after it, alive",
         {look(0, {reading(idA, "Ann", 1, true, 100)}), read(0, "Ann\r\n"),
          look(500, {reading(idA, "Ann", 1, true, 100), reading(ann2, "Ann", 1)})},
         1400,
         false},
        {"there at the first read, a sign first seen after it, silent since",
         {look(0, {reading(idA, "Ann", 1, true, 100)}), read(0, "Ann\r\n"),
          look(500, {reading(idA, "Ann", 1, true, 100), reading(ann2, "Ann", 1)}),
          look(1600, {reading(idA, "Ann", 1, true, 100), reading(ann2, "Ann", 1)})},
         1600,
         true},
        {"no sign of life: a copy that follows the two files alone",
         {read(0, ""), read(100, "Ann\r\n"), read(5000, "Ann\r\n")},
         5000,
         false},
        {"a sign of another pseudo",
         {look(0, {reading(idB, "Bob", 1, true, 5000)}), read(0, "Ann\r\n", 1000)},
         0,
         false},
    };
    // The events are replayed in the order written, which matters where two have the same time:
    // the look comes before the read that uses its listing.
    for (const auto& c : cases) {
        LifeWatch watch(liveness);
        for (const Event& e : c.events) {
            if (e.look) watch.observe(e.at, *e.look, QStringLiteral("00000000000000c1"));
            if (e.players) watch.readPlayers(e.at, players(e.players), e.playersTime);
        }
        // `absent` is asked at `now`, which can be later than the last event, so a sign can stay
        // alive or fall silent with no further look.
        EXPECT_EQ(watch.absent(QStringLiteral("Ann"), c.now), c.absent) << c.what;
        // Where the line counts as absent, the filter that works on the players file must agree
        // and leave nothing.
        if (c.absent) {
            EXPECT_EQ(withoutAbsent(players("Ann\r\n"), watch, c.now), QStringList()) << c.what;
        }
    }
}

// A sign of life whose bits forbid this copy to read it is still there: it neither goes nor changes,
// and its owner is not taken for gone within a quarter of the liveness time.
TEST(Liveness, ASignOfLifeListedButUnreadableIsNeitherGoneNorChanged) {
    LifeWatch watch(1000);
    watch.observe(0, {reading(idA, "Alice", 1)}, QString());
    watch.follow(QStringLiteral("Alice"));
    // The name is known from the listing but there is no content, so it is passed beside the
    // readings and not as one of them.
    const QStringList unreadable{signOfLifeName(idA)};
    watch.observe(100, {}, QString(), unreadable);
    watch.observe(200, {}, QString(), unreadable);
    EXPECT_FALSE(watch.followedMissing(QStringLiteral("Alice")));
    // Had the two looks counted as missing, the sign would be gone by now: 800 ms since the look
    // at 100 is well over the quarter of 250 ms.
    EXPECT_EQ(watch.of(QStringLiteral("Alice"), 900), Life::alive);
    // Being listed does not count as a change either, so the time runs on from the look at 0 and
    // ends just after 1000.
    EXPECT_EQ(watch.of(QStringLiteral("Alice"), 1001), Life::silent);
    // Not readable is not read: gone from the listing, it is missing as any other.
    watch.observe(300, {}, QString());
    // Two looks without the name are needed, and the time counts from the first, at 300: at 650
    // that is 350 ms, over the quarter. The moment asked about may lie before one asked about
    // earlier, as the answer depends on the time passed in.
    watch.observe(400, {}, QString());
    EXPECT_EQ(watch.of(QStringLiteral("Alice"), 650), Life::gone);
}

// The sign of life followed, found missing, may be that of a partner leaving at this moment: it is
// not yet gone, and a game file it emptied is looked at again rather than refused.
TEST(Liveness, TheFollowedSignOfLifeMissingFromTheLastLookIsSaidUntilSeenAgain) {
    LifeWatch watch(1000);
    watch.observe(0, {reading(idA, "Alice", 1)}, QString());
    watch.follow(QStringLiteral("Alice"));
    EXPECT_FALSE(watch.followedMissing(QStringLiteral("Alice")));
    watch.observe(100, {}, QString());
    // One look is enough for this answer, while `of` still says alive: the first is an early hint,
    // the second a judgement that needs two looks and a quarter of the liveness time.
    EXPECT_TRUE(watch.followedMissing(QStringLiteral("Alice")));
    EXPECT_EQ(watch.of(QStringLiteral("Alice"), 100), Life::alive);
    watch.observe(200, {reading(idA, "Alice", 2)}, QString());
    // Seen again, the sign clears the hint at once, so an incomplete listing leaves no trace.
    EXPECT_FALSE(watch.followedMissing(QStringLiteral("Alice")));
    // Another life under the same pseudo going is not the followed one's.
    watch.observe(300, {reading(idA, "Alice", 3), reading(idA2, "Alice", 1)}, QString());
    // Only the second id disappears here. The hint is tied to the followed id and not to the
    // pseudo, so it stays off; Bob, who was never followed, gives false as well.
    watch.observe(400, {reading(idA, "Alice", 4)}, QString());
    EXPECT_FALSE(watch.followedMissing(QStringLiteral("Alice")));
    EXPECT_FALSE(watch.followedMissing(QStringLiteral("Bob")));
}

TEST(Liveness, OnASynchronisedFolderAPartnerNeverSeenOrJustGoneIsGivenTimeBeforeTheQuestion) {
    // The quarter used for a sign just gone is 2250 ms, which is why the cases stand at 2249 and
    // 2250.
    constexpr std::int64_t liveness = 9000;
    // The values of `partner` are its life, whether this copy is waiting for it, how long nothing
    // has come from it, and how long its sign has been gone. Without a sign of life the question
    // is put only while waiting and only from 9000 ms on, since a partner that writes none can
    // still be there. A silent one brings the question at once, on both kinds of folder. Only a
    // synchronised folder delays it for one just gone, and a new id gives `returned` whatever the
    // other values are.
    const struct {
        const char* what;
        PartnerSeen partner;
        bool synchronised;
        Verdict expected;
    } cases[] = {
        {"alive", {Life::alive, true, 100000, 0}, true, Verdict::playOn},
        // A line left by a copy that ended holds nobody, on any folder.
        {"never seen, nothing of it for the liveness time, on a folder of this machine or a share",
         {Life::unknown, true, 9000, 0},
         false,
         Verdict::ask},
        {"a copy that follows the two files alone and moves within the liveness time",
         {Life::unknown, true, 8999, 0},
         false,
         Verdict::playOn},
        {"never seen while this copy thinks, on a plain folder",
         {Life::unknown, false, 100000, 0},
         false,
         Verdict::playOn},
        {"never seen, its last move within the liveness time",
         {Life::unknown, true, 8999, 0},
         true,
         Verdict::playOn},
        {"never seen, nothing of it for the liveness time",
         {Life::unknown, true, 9000, 0},
         true,
         Verdict::ask},
        {"never seen while this copy thinks", {Life::unknown, false, 100000, 0}, true, Verdict::playOn},
        {"silent", {Life::silent, false, 0, 0}, false, Verdict::ask},
        {"silent on a synchronised folder", {Life::silent, true, 0, 0}, true, Verdict::ask},
        {"gone", {Life::gone, true, 0, 0}, false, Verdict::ask},
        {"just gone from a synchronised folder: its leave may be on its way",
         {Life::gone, true, 0, 2249},
         true,
         Verdict::playOn},
        {"gone from a synchronised folder for a quarter of the liveness time",
         {Life::gone, true, 0, 2250},
         true,
         Verdict::ask},
        {"back under a new id", {Life::idChanged, false, 0, 0}, false, Verdict::returned},
        {"back under a new id, on a synchronised folder",
         {Life::idChanged, true, 100000, 0},
         true,
         Verdict::returned},
    };
    for (const auto& c : cases)
        EXPECT_EQ(judge(c.partner, c.synchronised, liveness), c.expected) << c.what;
}

TEST(Liveness, ARefusedGameFileIsInvalidOnlyWhenThePartnersLifeDoesNotExplainIt) {
    // A quarter of this is 2000 ms, the time a synchronised folder gets to bring the rest of a
    // change: refused for 1999 ms is looked at again, for 2000 ms is invalid.
    constexpr std::int64_t liveness = 8000;
    // The partner's life is weighed before the file is blamed. Another life under its pseudo comes
    // first and means that it returned, even when the followed sign is missing as well. A missing
    // sign means looking again, on a synchronised folder even after 5000 ms. Only when neither
    // explains the content, and a synchronised folder has had its time, is the file itself
    // invalid.
    const struct {
        const char* what;
        Life life;
        bool anotherAlive;
        bool followedMissing;
        bool synchronised;
        std::int64_t refusedFor;
        Refusal expected;
    } cases[] = {
        {"the partner plays on", Life::alive, false, false, false, 1000, Refusal::invalid},
        {"a copy that follows the two files alone", Life::unknown, false, false, false, 1000,
         Refusal::invalid},
        {"its sign of life has just left the folder", Life::alive, false, true, false, 1000,
         Refusal::lookAgain},
        {"its sign of life gone", Life::gone, false, false, false, 1000, Refusal::partnerLeft},
        {"a new id in its place", Life::idChanged, true, false, false, 1000, Refusal::partnerReturned},
        {"a new id beside it, not yet judged", Life::alive, true, true, false, 1000,
         Refusal::partnerReturned},
        {"a synchronised folder still carrying", Life::alive, false, false, true, 1999, Refusal::lookAgain},
        {"a synchronised folder that had the time", Life::alive, false, false, true, 2000, Refusal::invalid},
        {"a synchronised folder, its sign of life leaving", Life::alive, false, true, true, 5000,
         Refusal::lookAgain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(onRefusedGameFile(c.life, c.anotherAlive, c.followedMissing, c.synchronised, c.refusedFor,
                                    liveness),
                  c.expected)
            << c.what;
}

TEST(SyncedFolder, TheMarksOfCommonSyncServicesAreRecognised) {
    // One telling name is enough, whether a service's own folder or file, a temporary name, or a
    // conflict copy. The word "sync" alone is not, as "notes.sync.txt" shows. Close names have to
    // be kept apart: ".sync" exactly belongs to one service while ".sync_" with digits and ".db"
    // belongs to another, and a conflict copy that names an owner before "conflicted copy" is not
    // taken for one that does not.
    const struct {
        QStringList names;
        SyncService expected;
    } cases[] = {
        {{}, SyncService::none},
        {{QStringLiteral("aligno"), QStringLiteral("Alignoconnectes.txt"), QStringLiteral(".hidden"),
          QStringLiteral("notes.sync.txt")},
         SyncService::none},
        {{QStringLiteral(".stfolder")}, SyncService::syncthing},
        {{QStringLiteral(".syncthing.AlignoJeu.txt.tmp")}, SyncService::syncthing},
        {{QStringLiteral("~syncthing~AlignoJeu.txt.tmp")}, SyncService::syncthing},
        {{QStringLiteral("Alignoconnectes.sync-conflict-20261225-101112-ABCDEF7.txt")},
         SyncService::syncthing},
        {{QStringLiteral(".dropbox")}, SyncService::dropbox},
        {{QStringLiteral("AlignoJeu (Bob's conflicted copy 2026-12-25).txt")}, SyncService::dropbox},
        {{QStringLiteral(".owncloudsync.log")}, SyncService::nextcloud},
        {{QStringLiteral("._sync_4d2e1a9b7c3f.db")}, SyncService::nextcloud},
        {{QStringLiteral(".sync_4d2e1a9b7c3f.db-wal")}, SyncService::nextcloud},
        {{QStringLiteral("Alignoconnectes (conflicted copy 2026-12-25 101112).txt")}, SyncService::nextcloud},
        {{QStringLiteral("AlignoJeu_conflict-20261225-101112.txt")}, SyncService::nextcloud},
        {{QStringLiteral(".sync")}, SyncService::resilio},
        {{QStringLiteral("AlignoJeu.txt.!sync")}, SyncService::resilio},
    };
    for (const auto& c : cases)
        EXPECT_EQ(syncService(c.names), c.expected) << c.names.join(u' ').toStdString();
}

TEST(SyncedFolder, TheSignOfLifeChangesSeldomerAndAFileMissingOnceIsLookedAtAgain) {
    // Without synchronisation the wanted interval is kept. With it, 3000 is raised to 15,000, but
    // 20,000 is already longer and is not shortened.
    EXPECT_EQ(signOfLifeInterval(3000, false, 60000), 3000);
    EXPECT_EQ(signOfLifeInterval(3000, true, 90000), 15000);
    EXPECT_EQ(signOfLifeInterval(20000, true, 90000), 20000);
    // Only the first failure on a synchronised folder is forgiven, since a file can be away for a
    // moment while the service replaces it. A second failure in a row, or any on a plain folder,
    // means leaving.
    const struct {
        bool synchronised;
        bool failedLastTime;
        OpenFailure expected;
    } cases[] = {
        {false, false, OpenFailure::leave},
        {false, true, OpenFailure::leave},
        {true, false, OpenFailure::lookAgain},
        {true, true, OpenFailure::leave},
    };
    for (const auto& c : cases)
        EXPECT_EQ(onOpenFailure(c.synchronised, c.failedLastTime), c.expected)
            << "synchronised " << c.synchronised << ", failed last time " << c.failedLastTime;
}

TEST(SyncedFolder, OnlyConflictCopiesOfOurOwnFilesAreTakenForThem) {
    // The name must match from its first character to its last: something before it, such as "x"
    // or "../", or ".bak" after it, makes it a stranger's. The middle is checked as well, so a
    // shortened date, a slash in the date or an id not in the sixteen-digit form is refused. The
    // plain names are not conflict copies, so that the live files are not taken for leftovers.
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {"Alignoconnectes.sync-conflict-20261225-101112-ABCDEF7.txt", true},
        {"AlignoJeu.sync-conflict-20261225-101112-ABCDEF7.txt", true},
        {"Alignovie-00000000000000a1.sync-conflict-20261225-101112-ABCDEF7.txt", true},
        {"AlignoJeu (Bob's conflicted copy 2026-12-25).txt", true},
        {"Alignoconnectes (conflicted copy 2026-12-25 101112).txt", true},
        {"AlignoJeu_conflict-20261225-101112.txt", true},
        // The files themselves, and anybody else's.
        {"Alignoconnectes.txt", false},
        {"AlignoJeu.txt", false},
        {"Alignovie-00000000000000a1.txt", false},
        {"notes.sync-conflict-20261225-101112-ABCDEF7.txt", false},
        {"AlignoJeu.sync-conflict-20261225-101112-ABCDEF7.txt.bak", false},
        {"xAlignoJeu.sync-conflict-20261225-101112-ABCDEF7.txt", false},
        {"AlignoJeu.sync-conflict-2026-ABCDEF7.txt", false},
        {"Alignovie-A1.sync-conflict-20261225-101112-ABCDEF7.txt", false},
        {"AlignoJeu (conflicted copy 2026/12/25).txt", false},
        {"../AlignoJeu (Bob's conflicted copy 2026-12-25).txt", false},
        {"aligno.ini", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isConflictCopy(QString::fromUtf8(c.name)), c.ours) << c.name;
}

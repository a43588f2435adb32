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

QStringList players(const char* bytes) {
    return StringList::fromBytes(QByteArray(bytes));
}

std::optional<QStringList> previousRead(const char* bytes) {
    if (!bytes) return std::nullopt;
    return players(bytes);
}

// The game file as a copy reads it back: CR LF after each line.
std::vector<std::string> gameFile(const std::vector<std::string>& entries) {
    QByteArray bytes;
    for (const std::string& e : entries)
        bytes += QByteArray::fromStdString(e) + "\r\n";
    std::vector<std::string> read;
    for (const QString& l : StringList::fromBytes(bytes))
        read.push_back(l.toStdString());
    return read;
}

std::vector<std::string> plus(std::vector<std::string> entries, const std::string& line) {
    entries.push_back(line);
    return entries;
}

} // namespace

TEST(Protocol, ReseauWaitsJoinsOrFindsAGameUnderWay) {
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
    for (const auto& c : cases)
        EXPECT_EQ(whileWaiting(players(c.read), expected, QStringLiteral("Alice"), previousRead(c.previous)),
                  c.decision)
            << c.what;
}

TEST(Protocol, APairedCopyLearnsThatItsPartnerLeftOrThatItsPlaceWasTaken) {
    const QStringList pair = players("Alice\r\nBob\r\n");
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
        {"the pair the other way round, twice", "Bob\r\nAlice\r\n", "Bob\r\nAlice\r\n", Paired::stillThere},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whilePaired(players(c.read), pair, QStringLiteral("Bob"), QStringLiteral("Alice"),
                              previousRead(c.previous)),
                  c.decision)
            << c.what;
}

TEST(Protocol, TheGameFileHoldsOneValidMoveOfTheOpponentOrNothingNew) {
    const std::vector<std::string> twelve = historyOf("12");
    const std::vector<std::string> lastGame = historyOf("1212121");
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
    for (const auto& c : cases)
        EXPECT_EQ(onGameFile(gameFile(c.file), c.listejeu, c.moves, c.macouleur), c.decision) << c.what;
}

TEST(Protocol, TheStarterOfTheNextGameEmptiesTheFileOnceTheEndWasSeen) {
    const std::vector<std::string> last = historyOf("1727375");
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
    EXPECT_FALSE(readTwice(players("Bob\r\n"), std::optional<QStringList>()));
    EXPECT_FALSE(readTwice(players("Bob\r\n"), previousRead("Bo")));
    EXPECT_TRUE(readTwice(players("Bob\r\n"), previousRead("Bob\r\n")));
    EXPECT_TRUE(readTwice(players(""), previousRead("")));
}

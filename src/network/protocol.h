#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/game_state.h"

namespace aligno::protocol {

// What network play decides on the two shared files' contents and this copy's state. Nothing
// here reads a file, shows a box or changes the game: NetworkPlay does that with the answer.

// A file this copy does not expect is acted on only when read the same on two ticks in a row: a
// file written in place can be caught half-way. `previous` is the unexpected read of the tick
// before, if any.
template <typename Lines> bool readTwice(const Lines& read, const std::optional<Lines>& previous) {
    return previous && *previous == read;
}

// RESEAU chosen: the players file as read.
enum class Arrival {
    wait, // nobody waits: this copy registers and waits
    join, // one player waits: this copy is asked to join it
    full, // two players are already paired
};
Arrival onReseau(const QStringList& connectes);

// The pseudo has been given: the players file is read again, as it may have changed while the
// prompt was open.
enum class AfterPrompt {
    wait,     // nobody waits now (the waiting player may have left): this copy waits
    join,     // the file is as it was: this copy joins
    askAgain, // someone else registered or joined meanwhile: ask again for what it holds now
};
AfterPrompt afterPrompt(bool joining, const QStringList& before, const QStringList& now);

// A tick while this copy waits for an opponent, with `expected` the file as its registration left
// it and `own` its line.
enum class Waiting {
    partnerArrived, // a second line follows this copy's own: the game can start
    unchanged,      // as expected
    seenOnce,       // unexpected, read so for the first time: look again at the next tick
    rewriteOwnLine, // emptied by another copy's write: this copy's line is written again
    joinTheOther,   // another copy registered at the same moment and its line stayed
    full,           // two other players are paired
};
Waiting whileWaiting(const QStringList& read, const QStringList& expected, const QString& own,
                     const std::optional<QStringList>& previous);

// A tick while paired, with `expected` the pair as written, `own` and `partner` the two lines.
enum class Paired {
    unchanged,   // as expected
    seenOnce,    // unexpected, read so for the first time: look again at the next tick
    partnerGone, // the partner's line has left the file
    rewritePair, // only the partner's line is left, by another copy's write: the pair is written again
    placeTaken,  // another copy took this copy's place beside the partner
    stillThere,  // both lines are still in the file, among others
};
Paired whilePaired(const QStringList& read, const QStringList& expected, const QString& own,
                   const QString& partner, const std::optional<QStringList>& previous);

// The game file on the opponent's poll, with `listejeu` this copy's history, of which `moves` are
// played, and `macouleur` this copy's colour.
enum class GameFile {
    waiting,    // what the other copy may hold now: this copy's history, or the last game's file
    remoteMove, // exactly one valid move of the opponent after this copy's history
    refused,    // anything else
};
GameFile onGameFile(const std::vector<std::string>& file, const std::vector<std::string>& listejeu,
                    std::uint8_t moves, Colour macouleur);

// The game file while the starter of the next game waits for the other copy to have seen the end
// of the last one.
enum class Fini {
    waiting, // the last game, without "fini": the other copy has not seen its end yet
    refused, // neither the last game nor its end
    emptied, // already empty: the next game starts
    seen,    // the last game and "fini": this copy empties the file and starts
};
Fini whileAwaitingFini(const std::vector<std::string>& file, const std::vector<std::string>& listejeu);

// The history without its last line when that line is "fini".
std::vector<std::string> withoutFini(std::vector<std::string> listejeu);

// After the final move as read, "fini" is written only over that move: a copy that already began
// the next game keeps it. `read` tells whether the game file could be read into `file`.
bool writesFini(bool read, const std::vector<std::string>& file, const std::vector<std::string>& partie);

} // namespace aligno::protocol

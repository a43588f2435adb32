#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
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
    crossed,     // the two lines alone, the other way round: the partner paired with this copy as its
                 // partner's: the file's order says who has the greens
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

// Signs of life.
//
// Each copy in network play keeps a file of its own beside the two shared files, written and
// deleted only by that copy, rewritten every few seconds while it waits or plays:
// "Alignovie-<id>.txt", six lines in the shared files' format:
//   Aligno vie 1        what the file is, and the version of its format
//   <id>                16 hexadecimal digits, drawn at each RESEAU, also in the file's name
//   <compteur>          a decimal number that changes at each write
//   <pseudo>            the player's pseudo, as in the players file
//   <démarrage>         the writer's machine's boot id (the kernel's), or empty
//   <pid>               the writer's process id on that machine
// Readers judge it by their own clock from the moment its content last changed, never by the
// file's time: machines' clocks differ and shares cache times. The boot id and the process id let
// a copy on the same machine see at once that the writer has ended (a crash, a kill).

// Time without any change after which a sign of life is silent. A synchronised folder carries a
// change in 1 to 12 s, and a sign of life changes every signOfLifeWriteMs: a minute is five times
// the slowest carriage seen, and still short enough for a person to wait it out.
inline constexpr std::int64_t livenessMs = 60000;
inline constexpr int signOfLifeWriteMs = 3000;
// On a synchronised folder every wait is half as long again (90 s): its service batches changes,
// and an outage of its link of a few tens of seconds must not end a game.
inline constexpr std::int64_t synchronisedLiveness(std::int64_t liveness) {
    return liveness * 3 / 2;
}

struct SignOfLife {
    QString id;
    std::uint64_t compteur = 0;
    QString pseudo;
    QString demarrage;
    std::int64_t pid = 0;
    bool operator==(const SignOfLife&) const = default;
};

QString signOfLifeName(const QString& id);
// The id in a sign of life's file name, or none for any other name.
std::optional<QString> signOfLifeId(const QString& fileName);
QStringList signOfLifeLines(const SignOfLife& life);
// A sign of life as read: anything but the six lines of the format, with an id that matches the
// file's name, is none.
std::optional<SignOfLife> parseSignOfLife(const QString& fileName, const QStringList& lines);
// A new id: 16 hexadecimal digits of a random 64-bit number.
QString signOfLifeId(std::uint64_t random);

// What a copy learns of a player from the signs of life it has seen.
enum class Life {
    unknown,   // no sign of life of this pseudo was ever seen: a copy that follows the two files alone
    alive,     // its sign of life changed within the liveness time
    silent,    // its sign of life has not changed for the liveness time
    gone,      // its sign of life was removed, or its writer is known to have ended
    idChanged, // a sign of life of a new id took the place of the one followed: it left and came back
};

// One sign of life read in a look at the folder.
struct Reading {
    QString name;             // the file's name
    QStringList content;      // its lines as read
    bool writerEnded = false; // written on this machine since its boot, by a process that no longer runs
    // The file's time on the folder's server as the look listed it (ms since the epoch), if known:
    // compared only with the players file's time from the same server, never with a clock.
    std::optional<std::int64_t> writtenAt;
};

// How far a sign of life's last write may come before the players file's change and still be that
// of its line's owner, which writes its sign just before its line.
inline constexpr std::int64_t lineWriteSlackMs = 2000;
// A sign of life of another machine, silent for this many liveness times, is nobody's: removed.
inline constexpr int abandonedAfterLivenesses = 3;

// What this copy has seen of the other copies' signs of life, look after look. Times are this
// copy's own steady clock, in milliseconds.
class LifeWatch {
  public:
    explicit LifeWatch(std::int64_t liveness = livenessMs) : liveness_(liveness) {}
    std::int64_t liveness() const { return liveness_; }
    void setLiveness(std::int64_t liveness) { liveness_ = liveness; }

    // A look at the folder: every sign of life found there except this copy's own. A sign of life
    // missing from two looks in a row is removed; its owner is gone once a quarter of the liveness
    // time has passed since: a copy that leaves takes its line out at about the same time, and
    // that is how its departure is told.
    // `unreadable`: signs of life listed but that this copy may not read: neither changed nor gone.
    void observe(std::int64_t now, const std::vector<Reading>& readings, const QString& ownId,
                 const QStringList& unreadable = {});
    // From now on, the sign of life of `pseudo` seen next is the one followed: a new id after it
    // is a departure and a return.
    void follow(const QString& pseudo);
    // What this copy remembers of its partners and of the players file ends with a pairing: a new
    // RESEAU starts afresh. The signs of life seen are kept, with their times.
    void forget();
    // The one followed is seen as if its last change came now: a person chose to wait on.
    void waitOn(const QString& pseudo, std::int64_t now);
    Life of(const QString& pseudo, std::int64_t now) const;
    // A sign of life of `pseudo` alive under another id than the one followed: a second copy under
    // that pseudo, which may be the partner started again.
    bool anotherAlive(const QString& pseudo, std::int64_t now) const;
    // The id followed for `pseudo`, or empty.
    QString followedId(const QString& pseudo) const;
    // The sign of life followed for `pseudo` was not in the last look, and is not yet taken as
    // gone: its owner may be leaving at this moment.
    bool followedMissing(const QString& pseudo) const;

    // The players file as this copy read it, with its time on the server as the last look listed
    // it: tells a line this copy saw appear from one that was there at its first read.
    void readPlayers(std::int64_t now, const QStringList& lines, std::optional<std::int64_t> fileTime);
    // A line of the players file counts as absent only on evidence about that line's owner: the
    // signs of life that belong to it all silent for the liveness time, removed, or ended on this
    // machine. Belong to it: for a line this copy saw appear, the signs of its pseudo first seen from
    // a quarter of the liveness time before it on; for a line there at its first read, those first
    // seen after that read and those last written (server time) no earlier than the players file's
    // change that this copy first saw it in. A line seen to appear less than the liveness time ago is
    // present; a line with no sign of life that belongs to it (a copy that follows the two files alone, or
    // one whose sign a listing does not show yet) is present.
    bool absent(const QString& line, std::int64_t now) const;
    // The signs of life of ended copies, to remove: those written on this machine by a process that
    // no longer runs, and the others once silent for abandonedAfterLivenesses liveness times; each
    // only once no line of its pseudo is in the players file as last read.
    QStringList abandoned(std::int64_t now) const;

  private:
    struct Seen {
        SignOfLife life;
        std::int64_t firstSeenAt = 0;
        std::optional<std::int64_t> writtenAt;
        std::int64_t changedAt = 0;
        int missing = 0; // looks in a row without it
        std::int64_t missingSince = 0;
        bool changed = false; // changed since this copy first saw it
        bool ended = false;
        bool present() const { return missing < 2 && !ended; }
    };
    struct Line {
        std::int64_t since = 0;               // first read, of the reads in a row that held it
        std::optional<std::int64_t> absentAt; // the read before, without it: this copy saw it appear
        std::optional<std::int64_t> fileTime; // the players file's server time at that first read
    };
    enum class State { alive, silent, gone };
    State state(const Seen& seen, std::int64_t now) const;
    bool belongs(const Seen& seen, const QString& line) const;
    void resolve(const QString& pseudo);
    std::int64_t liveness_;
    std::map<QString, Seen> seen_;        // by file name
    std::map<QString, QString> followed_; // pseudo → id; empty until its first sign of life
    std::map<QString, Line> lines_;       // the players file's lines at the last read
    std::optional<std::int64_t> lastRead_;
};

// The players file at RESEAU without the lines whose owner's sign of life is silent or gone: such a
// line counts as absent, and this copy takes it out.
QStringList withoutAbsent(const QStringList& connectes, const LifeWatch& watch, std::int64_t now);

// What a paired copy does about its partner's life. A partner that never showed a sign of life may
// be a line left by a copy that ended (or, on a synchronised folder, one that the service brought
// back after its owner left); it is asked about as a silent one when it is to move and nothing of
// it (its join, a move) has come for the liveness time. A service can also fail to carry a sign of life for
// minutes, so the partner's moves count as its life too. A copy that follows the two files alone is then
// played on by waiting on. A partner gone (its sign of life removed, or its writer ended on this machine)
// from a synchronised folder is asked about only after a quarter of the liveness time: its leave, written at
// the same moment, may still be on its way and is then said as a leave.
enum class Verdict {
    playOn,   // alive, or a copy that follows the two files alone
    ask,      // silent, gone or never seen: the person chooses to wait on or to stop
    returned, // it left and came back: the game cannot go on
};
struct PartnerSeen {
    Life life = Life::unknown;
    bool toMove = false;        // this copy waits for it
    std::int64_t sinceSeen = 0; // since its join or its last move
    std::int64_t goneFor = 0;   // since it was first judged gone
};
Verdict judge(const PartnerSeen& partner, bool synchronised, std::int64_t liveness);

// A game file refused on two ticks in a row, with what a look taken at that moment tells of the
// partner, `refusedFor` after the first refusal.
enum class Refusal {
    lookAgain,       // the partner may be leaving, or the service still carrying: the next tick decides
    partnerLeft,     // its sign of life is gone: the file is a new pairing's
    partnerReturned, // a new life under its pseudo took its place
    invalid,         // the partner plays on, and the file is no game it could have written
};
Refusal onRefusedGameFile(Life life, bool anotherAlive, bool followedMissing, bool synchronised,
                          std::int64_t refusedFor, std::int64_t liveness);

// Synchronised folders.

// How often a copy rewrites its sign of life. A sync service that finds a file changed again while
// it carries the last change fails that file and pauses its work on the folder for a minute, the
// two shared files included: on a synchronised folder the sign of life changes no more than six
// times in a liveness time (every 15 s), well within what the service carries.
std::int64_t signOfLifeInterval(std::int64_t writeMs, bool synchronised, std::int64_t liveness);

// A shared file that could not be opened. A sync service replacing a file may leave its name
// missing for a moment: on a synchronised folder this copy looks again at the next tick first.
enum class OpenFailure {
    leave,     // the shared files are not there: network play ends
    lookAgain, // seen once on a synchronised folder
};
OpenFailure onOpenFailure(bool synchronised, bool failedLastTime);

enum class SyncService { none, syncthing, dropbox, nextcloud, resilio };
// The sync service whose marks are among the names of the folder's entries (hidden ones included),
// and of the entries of the folders above it that a service keeps at the root of what it syncs.
SyncService syncService(const QStringList& names);
// The names a service keeps at the root of a synchronised tree, looked for above the folder too.
const QStringList& syncRootMarks();
// A conflict copy that a sync service made of one of the two shared files or of a sign of life:
// the only files of the folder that network play removes besides its own sign of life.
bool isConflictCopy(const QString& name);

} // namespace aligno::protocol

/*
 * Turns lines read from the shared folder into enum answers for the caller to act on. The players
 * file and game file functions compare a read with what this copy expects, and mostly want an odd
 * read confirmed by a second one. LifeWatch alone keeps state between calls: observe records signs
 * of life, readPlayers dates the players file's lines, follow ties a pseudo to one id, and the
 * queries combine the three at the time passed in. judge and onRefusedGameFile weigh those answers
 * for a paired copy. The last functions recognise sync services and their conflict copies by file
 * name.
 */
#include "network/protocol.h"

#include <QRegularExpression>
#include <algorithm>

#include "rules/history.h"

namespace aligno::protocol {

Arrival onReseau(const QStringList& connectes) {
    if (connectes.size() >= 2) return Arrival::full;
    return connectes.size() == 1 ? Arrival::join : Arrival::wait;
}

// An empty file wins over everything, even for a copy that meant to join. A copy that meant to
// wait and now finds a line is asked again, since that line came while the prompt was open.
AfterPrompt afterPrompt(bool joining, const QStringList& before, const QStringList& now) {
    if (now.isEmpty()) return AfterPrompt::wait;
    if (joining && now == before) return AfterPrompt::join;
    return AfterPrompt::askAgain;
}

Waiting whileWaiting(const QStringList& read, const QStringList& expected, const QString& own,
                     const std::optional<QStringList>& previous) {
    // Own line first and one other after it is accepted at the first read. Own line second is not
    // an arrival: it goes through the checks below.
    if (read.size() == 2 && read.at(0) == own) return Waiting::partnerArrived;
    if (read == expected) return Waiting::unchanged;
    if (!readTwice(read, previous)) return Waiting::seenOnce;
    if (read.isEmpty()) return Waiting::rewriteOwnLine;
    return read.size() == 1 ? Waiting::joinTheOther : Waiting::full;
}

Paired whilePaired(const QStringList& read, const QStringList& expected, const QString& own,
                   const QString& partner, const std::optional<QStringList>& previous) {
    if (read == expected) return Paired::unchanged;
    // Only this copy's line left: the partner has gone, whatever the next tick reads.
    if (read.size() == 1 && read.at(0) == own) return Paired::partnerGone;
    // From here on the read is the same as at the previous tick, so what follows may lead to a
    // write or end the pairing.
    if (!readTwice(read, previous)) return Paired::seenOnce;
    const bool withOwn = read.contains(own);
    const bool withPartner = read.contains(partner);
    // The partner's line alone means ours was overwritten; the partner's line beside others means
    // somebody else now holds our place.
    if (withPartner && !withOwn) return read.size() == 1 ? Paired::rewritePair : Paired::placeTaken;
    if (!withPartner) return Paired::partnerGone;
    // With {A, B} expected, {B, A} is crossed; the same two lines with a third one are only
    // stillThere.
    if (read.size() == 2 && expected.size() == 2 && read.at(0) == expected.at(1) &&
        read.at(1) == expected.at(0))
        return Paired::crossed;
    return Paired::stillThere;
}

std::vector<std::string> withoutFini(std::vector<std::string> listejeu) {
    if (!listejeu.empty() && listejeu.back() == fini) listejeu.pop_back();
    return listejeu;
}

GameFile onGameFile(const std::vector<std::string>& file, const std::vector<std::string>& listejeu,
                    std::uint8_t moves, Colour macouleur) {
    const auto n = static_cast<std::size_t>(moves);
    const std::vector<std::string> partie = withoutFini(listejeu);
    // The min keeps the end iterator inside the history should the move count exceed its length.
    const std::vector<std::string> joues(
        listejeu.begin(), listejeu.begin() + static_cast<std::ptrdiff_t>(std::min(n, listejeu.size())));
    std::vector<std::string> finie = partie;
    finie.push_back(fini);
    // Before the first move of a game, the last game's file that the new starter will empty.
    if (file == joues || (n == 0 && (file == partie || file == finie))) return GameFile::waiting;
    // After 4 moves only a file of 5 entries can hold the opponent's next one. The closing "fini"
    // also adds an entry, so it is ruled out before the move is validated.
    if (file.size() == n + 1 && file.back() != fini &&
        isValidRemoteMove(file, listejeu, moves, tokenCode(other(macouleur))))
        return GameFile::remoteMove;
    return GameFile::refused;
}

Fini whileAwaitingFini(const std::vector<std::string>& file, const std::vector<std::string>& listejeu) {
    const std::vector<std::string> partie = withoutFini(listejeu);
    if (file == partie) return Fini::waiting;
    std::vector<std::string> finie = partie;
    finie.push_back(fini);
    if (file != finie && !file.empty()) return Fini::refused;
    return file.empty() ? Fini::emptied : Fini::seen;
}

bool writesFini(bool read, const std::vector<std::string>& file, const std::vector<std::string>& partie) {
    return !read || file == partie;
}

namespace {
const QString enTeteVie = QStringLiteral("Aligno vie 1");
const QString prefixeVie = QStringLiteral("Alignovie-");
const QString suffixeVie = QStringLiteral(".txt");

// Lower case only, as signOfLifeId writes it: an upper case id in a file name is not recognised.
bool isId(const QString& id) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16}$"));
    return hex.match(id).hasMatch();
}

// Qt's number parsing alone would also take surrounding spaces or a sign. The callers' limits are
// 20 digits, the length of the largest unsigned 64-bit number, and 18, which always fits a signed
// one.
bool isDecimal(const QString& t, int maxDigits) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return t.size() <= maxDigits && digits.match(t).hasMatch();
}
} // namespace

QString signOfLifeName(const QString& id) {
    return prefixeVie + id + suffixeVie;
}

std::optional<QString> signOfLifeId(const QString& fileName) {
    if (!fileName.startsWith(prefixeVie) || !fileName.endsWith(suffixeVie)) return std::nullopt;
    // The name "Alignovie-.txt" passes the test above and leaves an empty middle, which isId turns
    // down.
    const QString id =
        fileName.mid(prefixeVie.size(), fileName.size() - prefixeVie.size() - suffixeVie.size());
    if (!isId(id)) return std::nullopt;
    return id;
}

QString signOfLifeId(std::uint64_t random) {
    // Padded with zeros to 16 digits, since isId refuses a shorter id: 255 becomes
    // 00000000000000ff.
    return QStringLiteral("%1").arg(random, 16, 16, QLatin1Char('0'));
}

// The order is the one parseSignOfLife reads by index, so the two must change together.
QStringList signOfLifeLines(const SignOfLife& life) {
    return {enTeteVie,   life.id,        QString::number(life.compteur),
            life.pseudo, life.demarrage, QString::number(life.pid)};
}

std::optional<SignOfLife> parseSignOfLife(const QString& fileName, const QStringList& lines) {
    const std::optional<QString> id = signOfLifeId(fileName);
    // The id must stand both in the name and in the second line, so a sign of life copied under
    // another id's name is not taken for a second one.
    if (!id || lines.size() != 6 || lines.at(0) != enTeteVie || lines.at(1) != *id) return std::nullopt;
    bool compteurLu = false, pidLu = false;
    const std::uint64_t compteur = lines.at(2).toULongLong(&compteurLu);
    const std::int64_t pid = lines.at(5).toLongLong(&pidLu);
    if (!isDecimal(lines.at(2), 20) || !compteurLu || !isDecimal(lines.at(5), 18) || !pidLu ||
        lines.at(3).size() > 10 || lines.at(4).size() > 64)
        return std::nullopt;
    return SignOfLife{*id, compteur, lines.at(3), lines.at(4), pid};
}

void LifeWatch::observe(std::int64_t now, const std::vector<Reading>& readings, const QString& ownId,
                        const QStringList& unreadable) {
    // Every known sign of life is first counted as missing, and those found below are set back to
    // 0. missingSince keeps the time of the first look without it, from which state counts the
    // quarter of the liveness time.
    for (auto& [name, seen] : seen_)
        // Listed but refused to this copy: still there, as it was.
        if (!unreadable.contains(name) && seen.missing++ == 0) seen.missingSince = now;
    for (const Reading& r : readings) {
        const std::optional<SignOfLife> life = parseSignOfLife(r.name, r.content);
        // A file that does not parse, perhaps caught half-written, stays counted as missing for
        // this look.
        if (!life || life->id == ownId) continue;
        auto [it, fresh] = seen_.try_emplace(r.name);
        Seen& s = it->second;
        if (fresh || s.life != *life || s.missing >= 2) {
            // Seen again after it was taken as removed: a new life of the same file.
            s.changed = !fresh && s.missing < 2;
            // A file back after two missed looks gets a new first sight, because belongs compares
            // that time with the moment its line appeared.
            if (fresh || s.missing >= 2) s.firstSeenAt = now;
            s.life = *life;
            s.changedAt = now;
        }
        s.missing = 0;
        s.ended = r.writerEnded;
        if (r.writtenAt) s.writtenAt = r.writtenAt;
    }
    // A pseudo followed before its sign of life could be told is tried again after each look.
    // resolve assigns to a key already in the map, so the loop stays valid.
    for (auto& [pseudo, id] : followed_)
        if (id.isEmpty()) resolve(pseudo);
}

// The sign of life to follow for a pseudo: the one found at the last look, or among several the
// one seen changing; none while that is not clear. One missing from the last look may be that of a
// copy that has just left: it is never chosen.
void LifeWatch::resolve(const QString& pseudo) {
    std::vector<const Seen*> present, changing;
    for (const auto& [name, seen] : seen_)
        if (belongs(seen, pseudo) && seen.missing == 0 && !seen.ended) {
            present.push_back(&seen);
            if (seen.changed) changing.push_back(&seen);
        }
    // One candidate is taken even if it has never changed. With two, the only one changing is
    // taken; if both change, the id stays empty until a later look settles it.
    if (present.size() == 1)
        followed_[pseudo] = present.front()->life.id;
    else if (changing.size() == 1)
        followed_[pseudo] = changing.front()->life.id;
}

void LifeWatch::follow(const QString& pseudo) {
    // Changes seen before this pairing were another game's: only the one seen changing from now on
    // tells two signs of life under the pseudo apart.
    for (auto& [name, seen] : seen_)
        if (seen.life.pseudo == pseudo) seen.changed = false;
    // The empty id marks the pseudo as followed but unresolved, and drops an id kept from an
    // earlier pairing; resolve fills it at once if the choice is already clear.
    followed_[pseudo] = QString();
    resolve(pseudo);
}

void LifeWatch::forget() {
    followed_.clear();
    lines_.clear();
    // The next readPlayers counts as a first read again, so its lines are dated by the file's time
    // and not as seen to appear.
    lastRead_.reset();
}

// Only the time of the last change moves: a sign of life that ended or was removed stays gone.
void LifeWatch::waitOn(const QString& pseudo, std::int64_t now) {
    for (auto& [name, seen] : seen_)
        if (seen.life.pseudo == pseudo) seen.changedAt = now;
}

bool LifeWatch::anotherAlive(const QString& pseudo, std::int64_t now) const {
    const QString id = followedId(pseudo);
    if (id.isEmpty()) return false;
    return std::any_of(seen_.begin(), seen_.end(), [&](const auto& entry) {
        const Seen& seen = entry.second;
        return seen.life.pseudo == pseudo && seen.life.id != id && seen.present() &&
               now - seen.changedAt <= liveness_;
    });
}

QString LifeWatch::followedId(const QString& pseudo) const {
    const auto f = followed_.find(pseudo);
    return f == followed_.end() ? QString() : f->second;
}

// An ended writer is gone at once. A sign of life missing from two looks stays alive until a
// quarter of the liveness time after the first of them, 15 s for 60 s; one missing from a single
// look is still judged by its last change.
LifeWatch::State LifeWatch::state(const Seen& seen, std::int64_t now) const {
    if (seen.ended) return State::gone;
    if (seen.missing >= 2) return now - seen.missingSince >= liveness_ / 4 ? State::gone : State::alive;
    return now - seen.changedAt <= liveness_ ? State::alive : State::silent;
}

bool LifeWatch::belongs(const Seen& seen, const QString& line) const {
    if (seen.life.pseudo != line) return false;
    const auto l = lines_.find(line);
    // A pseudo this copy never read in the players file: every sign of life under it counts.
    if (l == lines_.end()) return true;
    // For a line last known absent at 100000 ms, with 60000 of liveness, signs of life first seen
    // from 85000 on belong to it. Older ones were left by an earlier copy under the same pseudo.
    if (l->second.absentAt) return seen.firstSeenAt >= *l->second.absentAt - liveness_ / 4;
    // There at the first read: newer than anything this copy knew then, or written since the file
    // took the line.
    return seen.firstSeenAt > l->second.since || (l->second.fileTime && seen.writtenAt &&
                                                  *seen.writtenAt >= *l->second.fileTime - lineWriteSlackMs);
}

// Two passes of judgement: the loop gathers what the signs of life under the pseudo show, then the
// followed one decides if there is one. Without one, the best state found wins: alive, then
// silent, then gone.
Life LifeWatch::of(const QString& pseudo, std::int64_t now) const {
    const auto lifeOf = [&](const Seen& seen) {
        switch (state(seen, now)) {
        case State::alive:
            return Life::alive;
        case State::silent:
            return Life::silent;
        case State::gone:
            break;
        }
        return Life::gone;
    };
    const QString followedId = this->followedId(pseudo);
    bool ever = false, someAlive = false, someSilent = false, otherAlive = false;
    const Seen* followed = nullptr;
    for (const auto& [name, seen] : seen_) {
        if (seen.life.pseudo != pseudo) continue;
        const bool followedOne = !followedId.isEmpty() && seen.life.id == followedId;
        // Until one is followed, only the signs of life that belong to the line say anything.
        if (followedId.isEmpty() && !belongs(seen, pseudo)) continue;
        ever = true;
        const Life l = lifeOf(seen);
        someAlive = someAlive || l == Life::alive;
        someSilent = someSilent || l == Life::silent;
        if (followedOne)
            followed = &seen;
        else if (l == Life::alive && seen.present())
            otherAlive = true;
    }
    if (!ever) return Life::unknown;
    if (followedId.isEmpty()) return someAlive ? Life::alive : someSilent ? Life::silent : Life::gone;
    const Life l = followed != nullptr ? lifeOf(*followed) : Life::gone;
    // Removed but not yet gone, it is still there, unless a new id has taken its place.
    const bool removed = followed != nullptr && followed->missing >= 2;
    if (l == Life::alive && !(removed && otherAlive)) return Life::alive;
    // Reached when the followed one is silent, gone or being removed: another live id under the
    // pseudo then means that the partner came back.
    if (otherAlive) return Life::idChanged;
    return l;
}

void LifeWatch::readPlayers(std::int64_t now, const QStringList& lines,
                            std::optional<std::int64_t> fileTime) {
    std::map<QString, Line> kept;
    for (const QString& line : lines) {
        if (kept.count(line) != 0) continue;
        // A line still there keeps its dates, while one that left and returned is dated anew
        // because it is not in the last map. A new line records the previous read as the time it
        // was absent; at a first read there is none, and the file's time is kept instead.
        const auto old = lines_.find(line);
        if (old != lines_.end())
            kept[line] = old->second;
        else
            kept[line] = Line{now, lastRead_, lastRead_ ? std::nullopt : fileTime};
    }
    lines_ = std::move(kept);
    lastRead_ = now;
}

bool LifeWatch::absent(const QString& line, std::int64_t now) const {
    const auto l = lines_.find(line);
    // Grace for a line just seen to appear: its owner's sign of life may not have arrived yet, and
    // an older one under the pseudo must not condemn it.
    if (l != lines_.end() && l->second.absentAt && now - l->second.since < liveness_) return false;
    bool some = false;
    for (const auto& [name, seen] : seen_) {
        if (!belongs(seen, line)) continue;
        if (state(seen, now) == State::alive) return false;
        some = true;
    }
    // False when no sign of life belongs to the line: lack of evidence leaves it present.
    return some;
}

// Only files found at the last look are named. With a liveness of 60000 ms, one whose writer is
// not known to have ended waits for 180000 ms without change.
QStringList LifeWatch::abandoned(std::int64_t now) const {
    QStringList names;
    for (const auto& [name, seen] : seen_)
        // One whose pseudo still has a line tells the next copy that the line is a ghost: it goes
        // after its line.
        if (seen.missing == 0 && lines_.count(seen.life.pseudo) == 0 &&
            (seen.ended || now - seen.changedAt >= abandonedAfterLivenesses * liveness_))
            names.append(name);
    return names;
}

bool LifeWatch::followedMissing(const QString& pseudo) const {
    const QString id = followedId(pseudo);
    if (id.isEmpty()) return false;
    return std::any_of(seen_.begin(), seen_.end(), [&](const auto& entry) {
        const Seen& seen = entry.second;
        return seen.life.id == id && seen.missing > 0 && !seen.ended;
    });
}

Verdict judge(const PartnerSeen& partner, bool synchronised, std::int64_t liveness) {
    switch (partner.life) {
    case Life::alive:
        return Verdict::playOn;
    case Life::unknown:
        return partner.toMove && partner.sinceSeen >= liveness ? Verdict::ask : Verdict::playOn;
    case Life::silent:
        return Verdict::ask;
    case Life::gone:
        // On a synchronised folder with 90000 ms of liveness, the question waits until the partner
        // has been gone for 22500 ms.
        return !synchronised || partner.goneFor >= liveness / 4 ? Verdict::ask : Verdict::playOn;
    case Life::idChanged:
        return Verdict::returned;
    }
    return Verdict::playOn;
}

Refusal onRefusedGameFile(Life life, bool anotherAlive, bool followedMissing, bool synchronised,
                          std::int64_t refusedFor, std::int64_t liveness) {
    if (life == Life::idChanged || anotherAlive) return Refusal::partnerReturned;
    // This must come before the followedMissing test, which stays true for a removed sign of life
    // and would ask for another look at every tick.
    if (life == Life::gone) return Refusal::partnerLeft;
    // Its sign of life has just gone from the folder: gone or back within a quarter of the liveness
    // time. A synchronised folder may carry the game file before the signs of life.
    if (followedMissing || (synchronised && refusedFor < liveness / 4)) return Refusal::lookAgain;
    return Refusal::invalid;
}

QStringList withoutAbsent(const QStringList& connectes, const LifeWatch& watch, std::int64_t now) {
    QStringList kept;
    for (const QString& line : connectes)
        if (!watch.absent(line, now)) kept.append(line);
    return kept;
}

std::int64_t signOfLifeInterval(std::int64_t writeMs, bool synchronised, std::int64_t liveness) {
    // A write interval of 3000 ms becomes 90000 / 6 = 15000 ms; a longer one is kept.
    return synchronised ? std::max(writeMs, liveness / 6) : writeMs;
}

OpenFailure onOpenFailure(bool synchronised, bool failedLastTime) {
    return synchronised && !failedLastTime ? OpenFailure::lookAgain : OpenFailure::leave;
}

SyncService syncService(const QStringList& names) {
    static const QRegularExpression syncthingTemp(
        QStringLiteral("^(\\.syncthing\\..*\\.tmp|~syncthing~.*\\.tmp)$"));
    static const QRegularExpression nextcloudJournal(QStringLiteral(
        "^(\\._?sync_[0-9a-f]+\\.db(-wal|-shm)?|\\.owncloudsync\\.log|\\.csync_journal\\.db)$"));
    static const QRegularExpression resilioTemp(QStringLiteral("\\.!sync$"));
    // The first name bearing a mark decides, so with marks of two services the order of the names
    // settles the answer.
    for (const QString& n : names) {
        if (n == QLatin1String(".stfolder") || n == QLatin1String(".stignore") ||
            syncthingTemp.match(n).hasMatch() || n.contains(QLatin1String(".sync-conflict-")))
            return SyncService::syncthing;
        if (n == QLatin1String(".dropbox") || n == QLatin1String(".dropbox.cache") ||
            n.contains(QLatin1String("'s conflicted copy")))
            return SyncService::dropbox;
        // The "_conflict-" form counts only on this game's own file names, as other files could
        // plausibly contain it.
        if (nextcloudJournal.match(n).hasMatch() || n.contains(QLatin1String("(conflicted copy")) ||
            (isConflictCopy(n) && n.contains(QLatin1String("_conflict-"))))
            return SyncService::nextcloud;
        if (n == QLatin1String(".sync") || n == QLatin1String(".syncignore") ||
            resilioTemp.match(n).hasMatch())
            return SyncService::resilio;
    }
    return SyncService::none;
}

const QStringList& syncRootMarks() {
    static const QStringList marks = {QStringLiteral(".stfolder"), QStringLiteral(".dropbox"),
                                      QStringLiteral(".sync"), QStringLiteral(".owncloudsync.log")};
    return marks;
}

// The part between base and ".txt" is required, so "AlignoJeu.txt" itself does not match while
// "AlignoJeu_conflict-20240102-030405.txt" does. Loosening it would put the live shared files
// among those to remove.
bool isConflictCopy(const QString& name) {
    // Our three kinds of file, each with what a service puts between its base and ".txt".
    static const QRegularExpression copy(
        QStringLiteral("^(Alignoconnectes|AlignoJeu|Alignovie-[0-9a-f]{16})"
                       "(\\.sync-conflict-[0-9]{8}-[0-9]{6}-[0-9A-Z]{7}" // Syncthing
                       "| \\([^()/]*'s conflicted copy[^()/]*\\)"        // Dropbox
                       "| \\(conflicted copy [^()/]*\\)"                 // Nextcloud
                       "|_conflict-[0-9]{8}-[0-9]{6}"                    // ownCloud
                       ")\\.txt$"));
    return copy.match(name).hasMatch();
}

} // namespace aligno::protocol

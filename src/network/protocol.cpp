#include "network/protocol.h"

#include <algorithm>

#include "rules/history.h"

namespace aligno::protocol {

Arrival onReseau(const QStringList& connectes) {
    if (connectes.size() >= 2) return Arrival::full;
    return connectes.size() == 1 ? Arrival::join : Arrival::wait;
}

AfterPrompt afterPrompt(bool joining, const QStringList& before, const QStringList& now) {
    if (now.isEmpty()) return AfterPrompt::wait;
    if (joining && now == before) return AfterPrompt::join;
    return AfterPrompt::askAgain;
}

Waiting whileWaiting(const QStringList& read, const QStringList& expected, const QString& own,
                     const std::optional<QStringList>& previous) {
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
    if (!readTwice(read, previous)) return Paired::seenOnce;
    const bool withOwn = read.contains(own);
    const bool withPartner = read.contains(partner);
    if (withPartner && !withOwn) return read.size() == 1 ? Paired::rewritePair : Paired::placeTaken;
    if (!withPartner) return Paired::partnerGone;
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
    const std::vector<std::string> joues(
        listejeu.begin(), listejeu.begin() + static_cast<std::ptrdiff_t>(std::min(n, listejeu.size())));
    std::vector<std::string> finie = partie;
    finie.push_back(fini);
    // Before the first move of a game, the last game's file that the new starter will empty.
    if (file == joues || (n == 0 && (file == partie || file == finie))) return GameFile::waiting;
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

} // namespace aligno::protocol

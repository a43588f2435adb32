/*
 * Builds the status line's French text about the network partner and keeps the timing figures
 * behind it. newsInput copies what it needs out of a Game, and partnerNewsText turns that copy
 * into fragments chosen by phase and turn, joined by a separator. PartnerTiming is told of moves
 * and signs of life as they happen, with the caller's clock, and its delay is one of the inputs
 * silenceToSay weighs before a silence is worth a mention. nextGameBegun judges from the game file
 * alone whether the partner has gone on to another game.
 */
#include "network/partner_news_text.h"

#include <algorithm>

#include "game/game.h"
#include "network/protocol.h"
#include "platform/texts.h"
#include "rules/gestion_jeu.h"
#include "rules/history.h"

namespace aligno {

namespace {

const QString separateur = QStringLiteral(" · ");

// Whole minutes are rounded down: 119 is said as 119 s, 120 as 2 min and 179 still as 2 min.
QString silence(const QString& partenaire, int secondes) {
    // Minutes from two on: a count of seconds that large no longer reads at a glance.
    if (secondes >= 120)
        return Texts::tr("dernier signe de vie de %1 il y a %2 min").arg(partenaire).arg(secondes / 60);
    return Texts::tr("dernier signe de vie de %1 il y a %2 s").arg(partenaire).arg(secondes);
}

// A delay of 0 means that no reply has been timed yet, so the text stays vague rather than say 0
// s.
QString parCoup(int delaiS) {
    return delaiS > 0 ? Texts::tr("environ %1 s par coup sur un dossier synchronisé").arg(delaiS)
                      : Texts::tr("quelques secondes par coup sur un dossier synchronisé");
}

QString enRoute(int delaiS) {
    return delaiS > 0 ? Texts::tr("environ %1 s sur un dossier synchronisé").arg(delaiS)
                      : Texts::tr("quelques secondes sur un dossier synchronisé");
}

} // namespace

QString partnerNewsText(const NewsInput& in) {
    if (!in.network || in.macouleur == Colour::noColour) return {};
    if (in.etat != Phase::inPlay && in.etat != Phase::gameOver) return {};
    // Ten characters is also the longest pseudo that parseSignOfLife accepts.
    const QString p = in.partenaire.left(10);
    const PartnerNews& n = in.news;
    QStringList dit;
    if (in.etat == Phase::gameOver) {
        if (n.suivantePreparee)
            dit << Texts::tr("%1 a préparé la partie suivante : NOUVELLE PARTIE pour la jouer").arg(p);
    } else if (in.joueur == in.macouleur) {
        dit << (n.attendFini
                    ? Texts::tr("La partie suivante commence dès que %1 a reçu le dernier coup").arg(p)
                    : Texts::tr("À vous de jouer"));
    } else {
        dit << Texts::tr("Au tour de %1").arg(p);
        // The turn passes only once a move is saved: the partner to move after a move means it was ours.
        if (in.coups > 0) {
            dit << Texts::tr("coup envoyé");
            // The partner, still before the last game's end, reads the game file only from its
            // NOUVELLE PARTIE on.
            if (n.partieSuivante && in.coups == 1)
                dit << Texts::tr("%1 le recevra après avoir choisi NOUVELLE PARTIE").arg(p);
            else if (n.synchronised)
                dit << enRoute(n.delaiS);
        } else if (n.synchronised) {
            dit << parCoup(n.delaiS);
        }
    }
    if (n.silenceS > 0) dit << silence(p, n.silenceS);
    return dit.join(separateur);
}

NewsInput newsInput(const Game& game) {
    const GameState& s = game.state();
    return {game.isNetwork(),  s.etat, s.joueur, s.macouleur, nbcoups(s), game.pseudo(other(s.macouleur)),
            game.partnerNews()};
}

void PartnerTiming::sent(std::int64_t now) {
    sentAt_ = now;
}

void PartnerTiming::received(std::int64_t now) {
    // A move that answers none of ours, such as the partner's opening move, has no round trip to
    // measure.
    if (!sentAt_) return;
    const std::int64_t allerRetour = now - *sentAt_;
    sentAt_.reset();
    if (allerRetour >= 0) quickest_ = quickest_ ? std::min(*quickest_, allerRetour) : allerRetour;
}

void PartnerTiming::signOfLife(const QStringList& lines, std::int64_t now) {
    // Without the signAt_ test, a first sign of life with no lines would equal the initial sign_
    // and never be dated.
    if (signAt_ && lines == sign_) return;
    sign_ = lines;
    signAt_ = now;
}

void PartnerTiming::reset() {
    *this = PartnerTiming();
}

int PartnerTiming::delaiS() const {
    if (!quickest_) return 0;
    // Half the round trip, rounded to the nearest second: 7000 ms gives (3500 + 500) / 1000 = 4,
    // while 900 ms gives 0, which the max raises to 1 because 0 means unknown.
    return std::max<int>(1, static_cast<int>((*quickest_ / 2 + 500) / 1000));
}

std::optional<std::int64_t> PartnerTiming::sinceSign(std::int64_t now) const {
    if (!signAt_) return std::nullopt;
    return now - *signAt_;
}

int silenceToSay(std::optional<std::int64_t> sinceSignMs, std::int64_t writeIntervalMs, int delaiS) {
    if (!sinceSignMs) return 0;
    // With a 15000 ms interval and a 4 s delay, silence is told beyond 21000 ms; with 3000 ms and
    // no known delay the sum is 5000, the floor.
    const std::int64_t attendu = std::max<std::int64_t>(5000, writeIntervalMs + delaiS * 1000LL + 2000);
    return *sinceSignMs > attendu ? static_cast<int>(*sinceSignMs / 1000) : 0;
}

bool nextGameBegun(const std::vector<std::string>& file, const std::vector<std::string>& listejeu,
                   Colour partenaire) {
    // A game that ended without a move leaves an empty history, so an empty file would prove
    // nothing.
    if (protocol::withoutFini(listejeu).empty()) return false;
    if (file.empty()) return true;
    return file.size() == 1 && isValidRemoteMove(file, {}, 0, tokenCode(partenaire));
}

} // namespace aligno

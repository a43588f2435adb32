#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/partner_news.h"
#include "rules/game_state.h"

namespace aligno {

class Game;

// What the status line says of the partner in network play: whose turn it is, that this copy's
// move went out and how long moves take on a synchronised folder, a partner whose sign of life is
// late, a next game that the partner has begun. Empty when there is nothing to say: the status
// line then keeps its hint.
struct NewsInput {
    bool network = false;
    Phase etat = Phase::noGame;
    Colour joueur = Colour::noColour;
    Colour macouleur = Colour::noColour;
    std::uint8_t coups = 0; // moves recorded in the game in play
    QString partenaire;     // the partner's pseudo
    PartnerNews news;
};
QString partnerNewsText(const NewsInput& input);
// The same, for the game as it stands.
NewsInput newsInput(const Game& game);

// What network play learns of the partner's timing: when its sign of life last changed, and how
// long its replies took. Times are this copy's own steady clock, in milliseconds.
class PartnerTiming {
  public:
    // This copy's move reached the folder.
    void sent(std::int64_t now);
    // The partner's move was read.
    void received(std::int64_t now);
    // The partner's sign of life as read in a look at the folder.
    void signOfLife(const QStringList& lines, std::int64_t now);
    // A new pairing: nothing is known of the new partner.
    void reset();
    // About how long a move takes to reach the other copy, in whole seconds and at least 1: half
    // the quickest reply seen, which holds the way there and back. 0 before any reply.
    int delaiS() const;
    // Since the partner's sign of life last changed (or was first seen); none before it was seen.
    std::optional<std::int64_t> sinceSign(std::int64_t now) const;

  private:
    std::optional<std::int64_t> sentAt_;
    std::optional<std::int64_t> quickest_;
    QStringList sign_;
    std::optional<std::int64_t> signAt_;
};

// The silence worth saying, in whole seconds, or 0: a sign of life later than the partner's own
// interval between two writes and the folder's delay to carry one, with a few seconds to spare.
int silenceToSay(std::optional<std::int64_t> sinceSignMs, std::int64_t writeIntervalMs, int delaiS);

// The game file, read while the game is over here and the partner is to start the next one:
// whether the partner, playing `partenaire`, has begun it (emptied the file, or played its first
// move there). `listejeu` is this copy's history of the game that ended, "fini" last or not.
bool nextGameBegun(const std::vector<std::string>& file, const std::vector<std::string>& listejeu,
                   Colour partenaire);

} // namespace aligno

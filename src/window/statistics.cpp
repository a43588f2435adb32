#include "window/statistics.h"

#include <utility>

#include "game/game.h"
#include "rules/gestion_jeu.h"

namespace aligno {

Statistics::Statistics(const Game& game, QString file, QObject* parent)
    : QObject(parent), game_(game), file_(std::move(file)) {
    connect(&game_, &Game::moved, this, [this](const Move& move) {
        if (!move.outcome || !move.counted) return;
        count(adversaire(), *move.outcome == Outcome::draw       ? Fin::nulle
                            : *move.outcome == Outcome::greenWon ? Fin::verts
                                                                 : Fin::rouges);
    });
    // Told before the mode or the opponent change.
    connect(&game_, &Game::gameAbandoned, this, [this] {
        if (!ferme_) count(adversaire(), Fin::abandon);
    });
}

// One count for each opponent of single-station play, then one for network play.
static_assert(adversairesStatistiques == static_cast<int>(Adversaire::parfait) + 2);
static_assert(niveauxPreferences == static_cast<int>(Adversaire::parfait) + 1);

std::size_t Statistics::adversaire() const {
    // The last slot is kept for network play; the others are indexed by the game's opponent value.
    return game_.isNetwork() ? adversairesStatistiques - 1 : static_cast<std::size_t>(game_.adversaire());
}

void Statistics::windowClosed() {
    if (std::exchange(ferme_, true)) return;
    if (game_.abandonCounts()) count(adversaire(), Fin::abandon);
}

void Statistics::count(std::size_t adversaire, Fin fin) {
    Statistiques added{};
    Bilan& b = added[adversaire];
    switch (fin) {
    case Fin::verts:
        ++b.gagneesVerts;
        break;
    case Fin::rouges:
        ++b.gagneesRouges;
        break;
    case Fin::nulle:
        ++b.nulles;
        break;
    case Fin::abandon:
        ++b.abandonnees;
        break;
    }
    // Added to what the file holds now: another copy on the same settings may have counted games
    // since this one last read them, and its counts are kept.
    const std::optional<Statistiques> saved =
        file_.isEmpty() ? std::nullopt : addStatistics(file_, added).totals;
    if (saved) {
        statistiques_ = *saved;
    } else {
        Bilan& mine = statistiques_[adversaire];
        mine.gagneesVerts += b.gagneesVerts;
        mine.gagneesRouges += b.gagneesRouges;
        mine.nulles += b.nulles;
        mine.abandonnees += b.abandonnees;
    }
    emit changed();
}

void Statistics::clear() {
    statistiques_ = {};
    Preferences p;
    p.statistiques = statistiques_;
    savePreferences(file_, p);
    emit changed();
}

} // namespace aligno

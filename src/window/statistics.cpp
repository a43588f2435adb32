#include "window/statistics.h"

#include <utility>

#include "game/game.h"
#include "rules/gestion_jeu.h"

namespace aligno {

Statistics::Statistics(const Game& game, QString file, QObject* parent)
    : QObject(parent), game_(game), file_(std::move(file)) {
    // The opponent is taken as a move lands: a departure changes the mode before the game leaves play.
    connect(&game_, &Game::tokenLanded, this, [this] {
        coupCompte_ = game_.state().comptescore;
        adversaireEnJeu_ = adversaire();
    });
    connect(&game_, &Game::gameEnded, this, [this](Outcome outcome) {
        if (std::exchange(coupCompte_, false))
            compter(adversaire(), outcome == Outcome::draw       ? Fin::nulle
                                  : outcome == Outcome::greenWon ? Fin::verts
                                                                 : Fin::rouges);
        phase_ = Phase::gameOver;
        enJeuCompte_ = false;
    });
    connect(&game_, &Game::positionShown, this, [this] { coupCompte_ = false; });
    connect(&game_, &Game::controlsChanged, this, [this] { suivre(); });
}

std::size_t Statistics::adversaire() const {
    return game_.isNetwork() ? adversairesStatistiques - 1 : static_cast<std::size_t>(game_.adversaire());
}

void Statistics::suivre() {
    if (ferme_) return;
    const GameState& s = game_.state();
    if (phase_ == Phase::inPlay && s.etat == Phase::noGame && enJeuCompte_)
        compter(adversaireEnJeu_, Fin::abandon);
    phase_ = s.etat;
    enJeuCompte_ = s.etat == Phase::inPlay && s.comptescore && nbcoups(s) > 0;
}

void Statistics::fermeture() {
    suivre();
    if (std::exchange(ferme_, true)) return;
    if (phase_ == Phase::inPlay && enJeuCompte_) compter(adversaireEnJeu_, Fin::abandon);
}

void Statistics::compter(std::size_t adversaire, Fin fin) {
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

void Statistics::effacer() {
    statistiques_ = {};
    Preferences p;
    p.statistiques = statistiques_;
    savePreferences(file_, p);
    emit changed();
}

} // namespace aligno

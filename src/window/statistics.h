#pragma once

#include <QObject>
#include <QString>

#include "platform/preferences.h"
#include "rules/game_state.h"

namespace aligno {

class Game;

// Counts the games that end, for each opponent, and keeps the counts in the settings file, each
// game added to the counts the file holds at that moment (those of another copy too). A game
// counts as the scores do: once, when a move ends it (not when the history shows its end again),
// never when it was set up from the clipboard; an abandon is a game in play with a move or more
// left without an outcome (NOUVELLE PARTIE answered "Oui", the partner gone, the window closed).
class Statistics : public QObject {
    Q_OBJECT
  public:
    // `file` empty: counted, not kept.
    Statistics(const Game& game, QString file, QObject* parent = nullptr);

    const Statistiques& statistiques() const { return statistiques_; }
    // Those read from the settings file at start-up.
    void resume(const Statistiques& statistiques) { statistiques_ = statistiques; }
    void clear();
    // The window closes on the game in play: it is abandoned.
    void windowClosed();

  signals:
    void changed();

  private:
    enum class Fin { verts, rouges, nulle, abandon };
    void count(std::size_t adversaire, Fin fin);
    std::size_t adversaire() const;

    const Game& game_;
    QString file_;
    Statistiques statistiques_{};
    // The window has closed: a close asked again, or what follows it, counts nothing more.
    bool ferme_ = false;
};

} // namespace aligno

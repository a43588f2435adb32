#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "window/solver_worker.h"

class QAction;
class QActionGroup;
class QMenu;

namespace aligno {

class AnalysisView;
class Tpal;

// The computer as the red player, at one of four levels, and the exact analysis of every column,
// in single-station play. Searches run on a worker with their own copy of the position; each
// result comes back to the interface thread and is used only if it still fits what is shown.
class Opponent : public QObject {
    Q_OBJECT
  public:
    enum class Choice : std::uint8_t { deuxJoueurs, debutant, moyen, fort, parfait };

    Opponent(Tpal& pal, QMenu* menoptions, int delayMs, std::uint64_t seed);
    ~Opponent() override;

    // The menu items, in OPTIONS after the pseudos command.
    QMenu* menadversaire = nullptr;
    QAction* mendeuxjoueurs = nullptr;
    std::array<QAction*, 4> menordinateur{}; // débutant, moyen, fort, parfait
    QAction* menanalyse = nullptr;
    AnalysisView* analyse = nullptr;

    Choice choice() const;
    // Red is the computer's: its token is never offered.
    bool playsRed() const;
    // The latest position is shown, red is to move and the computer plays it.
    bool computerToMove() const;
    bool thinking() const { return moveKey_.has_value(); }

    // After each change of the state: starts, keeps or cancels the computer's search and the
    // analysis so that they fit the position shown.
    void refresh();
    // Cancels the computer's search (a confirmation is on screen, the window closes); refresh
    // starts it again.
    void cancelMove();
    // A change of mode: "Deux joueurs" again and the analysis off.
    void resetChoice();

  private:
    struct Key {
        std::uint64_t mover, both;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> shownKey(std::uint8_t joueur) const;
    void choose(Choice c);
    void refreshMove();
    void refreshAnalysis();
    void cancelAnalysis();
    void moveFound(std::uint64_t generation, int column);
    void playMove(std::uint64_t generation, int column);
    // From a worker: `apply` runs later on the interface thread. The results pass through a
    // mailbox under a lock, and a queued call by name wakes the interface thread.
    void deliver(std::function<void()> apply);
    Q_INVOKABLE void collect();

    Tpal& pal_;
    int delayMs_;
    QActionGroup* group_ = nullptr;
    std::mt19937_64 seeds_;

    // Each search and each cancel takes a new number: a result carrying an older one is dropped.
    std::uint64_t moveGeneration_ = 0;
    std::optional<Key> moveKey_;
    QElapsedTimer sinceRest_;
    std::uint64_t analysisGeneration_ = 0;
    std::optional<Key> analysisKey_;

    std::mutex mailboxMutex_;
    std::vector<std::function<void()>> mailbox_;

    // Last, so that its thread ends before anything it reports to goes.
    SolverWorker worker_;
};

} // namespace aligno

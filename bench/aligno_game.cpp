// Processor time against wall time over a scripted single-station game, played on the real window
// with the real pause: a fall that waited by spinning would show near 100 %.
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "report.h"
#include "rules/gestion_jeu.h"
#include "support/game_history.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::bench;
using aligno::test::drawnGame;

// Starts a game in the window, drops each token of the scripted game in turn, and turns the two
// clock differences around that loop into seconds and a ratio. Window set-up and the start of the
// game stay outside the timing.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    WindowOptions options;
    options.dossier = dossier.path();
    test::Window w(options);
    test::Ui& pal = w.ui;
    if (!w.exposed) {
        row("Scripted game", "not measured: the window was never exposed");
        return 1;
    }
    pal.mengo->trigger();

    const std::size_t moves = std::strlen(drawnGame);
    std::size_t played = 0;
    // The wall clock is read first here and last after the loop, so its span encloses the
    // processor span.
    const std::int64_t wall0 = monotonicNs();
    const std::int64_t cpu0 = processCpuNs();
    // A refused drop ends the loop early, leaving played as the count of drops that succeeded.
    for (; played < moves; ++played)
        if (!w.dropIn(drawnGame[played] - '0')) break;
    const std::int64_t cpu1 = processCpuNs();
    const std::int64_t wall1 = monotonicNs();

    const double cpuS = static_cast<double>(cpu1 - cpu0) / 1e9;
    const double wallS = static_cast<double>(wall1 - wall0) / 1e9;
    // A win before the last move would also end the game, but with fewer moves than the script.
    const bool drawn = pal.state.etat == Phase::gameOver && nbcoups(pal.state) == moves;
    row("Scripted game: drops",
        format("%.0f of %.0f", static_cast<double>(played), static_cast<double>(moves)) +
            (drawn ? ", drawn" : ", not the expected draw") + format(", pause %.0f ms", options.pauseMs));
    row("Scripted game: processor time", format("%.3f s (user + system)", cpuS));
    row("Scripted game: wall time", format("%.2f s", wallS));
    // For example, 0.3 s of processor over 20 s of wall gives 1.5 %.
    row("Scripted game: processor / wall", format("%.1f %%", 100 * cpuS / wallS), "under 5 %");
    if (w.dialogs->unexpected() > 0) row("Note", format("%.0f unexpected boxes", w.dialogs->unexpected()));
    return 0;
}

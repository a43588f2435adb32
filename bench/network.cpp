// Move latency of network play: two real windows in one process share a folder, with the real
// poll interval and pause. For each move, the time from the mover's save of the game file to the
// token at rest on the other copy's board.
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>
#include <vector>

#include "report.h"
#include "rules/gestion_jeu.h"
#include "support/game_history.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::bench;
using aligno::test::drawnGame;
using aligno::test::waitUntil;
using Copy = aligno::test::Window;

namespace {

// Generous, so that a slow machine still gives its figures.
constexpr int moveTimeoutMs = 30'000;

int notMeasured(const char* why) {
    row("Network move latency", std::string("not measured: ") + why);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    WindowOptions options;
    options.dossier = dossier.path();
    // The copy waiting for a move, and when its poll took it: the first cell it changed since.
    const Tpal* watched = nullptr;
    std::int64_t takenAt = 0;
    // Side by side, so that the pointer moved over one window reaches that window.
    Copy a(options, {0, 0});
    Copy b(options, {420, 0});
    if (!a.exposed || !b.exposed) return notMeasured("a window was never exposed");

    for (Copy* copy : {&a, &b}) {
        const Tpal* pal = copy->pal.get();
        QObject::connect(&pal->game(), &Game::cellChanged, [pal, &watched, &takenAt] {
            if (watched == pal && takenAt == 0) takenAt = monotonicNs();
        });
    }

    a.dialogs->typeText(QStringLiteral("Alice"));
    a.dialogs->acknowledge();
    b.dialogs->typeText(QStringLiteral("Bob"));
    a.ui.menreseau->trigger();
    b.ui.menreseau->trigger();
    if (!waitUntil([&] { return a.ui.state.etat == Phase::inPlay && a.offers(); }, moveTimeoutMs))
        return notMeasured("the waiting copy never started the game");

    const std::size_t moves = std::strlen(drawnGame);
    std::vector<double> latencyMs;
    std::vector<double> pollWaitMs;
    std::vector<double> fallMs;
    Copy* mover = &a;
    Copy* other = &b;
    for (std::size_t i = 0; i < moves; ++i) {
        if (!waitUntil([&] { return mover->offers(); }, moveTimeoutMs)) break;
        const auto before = nbcoups(other->ui.state);
        // The click returns right after the fall and the save of the game file.
        if (!mover->dropIn(drawnGame[i] - '0')) break;
        const std::int64_t saved = monotonicNs();
        watched = other->pal.get();
        takenAt = 0;
        if (!waitUntil([&] { return nbcoups(other->ui.state) == before + 1; }, moveTimeoutMs)) break;
        const std::int64_t atRest = monotonicNs();
        if (takenAt == 0) takenAt = atRest;
        latencyMs.push_back(static_cast<double>(atRest - saved) / 1e6);
        pollWaitMs.push_back(static_cast<double>(takenAt - saved) / 1e6);
        fallMs.push_back(static_cast<double>(atRest - takenAt) / 1e6);
        std::swap(mover, other);
    }

    watched = nullptr;
    const bool same = a.board() == b.board();
    const double stepMs = options.pauseMs + 1.0;
    const double longestFallMs = 6 * stepMs;
    const double boundMs = options.timerIntervalMs + longestFallMs;
    const auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    row("Network: moves received",
        format("%.0f of %.0f", static_cast<double>(latencyMs.size()), static_cast<double>(moves)) +
            (same ? ", boards alike" : ", boards differ"));
    if (latencyMs.empty()) return notMeasured("no move reached the other copy");
    row("Network: save to token at rest, median", format("%.0f ms", median(latencyMs)));
    row("Network: save to token at rest, min",
        format("%.0f ms", *std::min_element(latencyMs.begin(), latencyMs.end())));
    row("Network: save to token at rest, worst", format("%.0f ms", worst(latencyMs)),
        format("under %.0f ms (poll %.0f + 6 x %.0f fall)", boundMs, options.timerIntervalMs, stepMs));
    row("  of which save to move taken by the poll",
        format("median %.0f ms, worst %.0f ms", median(pollWaitMs), worst(pollWaitMs)),
        format("under %.0f ms", static_cast<double>(options.timerIntervalMs)));
    row("  of which fall on the other copy",
        format("median %.0f ms, worst %.0f ms", median(fallMs), worst(fallMs)),
        format("under %.0f ms", longestFallMs));
    const int unexpected = a.dialogs->unexpected() + b.dialogs->unexpected();
    if (unexpected > 0) row("Note", format("%.0f unexpected boxes", unexpected));
    return 0;
}

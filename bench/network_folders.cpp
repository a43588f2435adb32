// Network play between two views of one shared folder, as two computers have it (two sshfs
// mounts, the two folders of a pair of Syncthing instances): green plays in its own program's
// folder A; red, started from a folder of its own, chooses folder B through OPTIONS, as the README
// tells. Prints the pairing's time and each move's latency, from the mover's save to the token at
// rest on the other copy. Not run by bench/run: it needs the two folders.
//   bench_network_folders A B [moves]
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_network_folders A B [moves]\n");
        return 2;
    }
    const QString folderA = QString::fromLocal8Bit(argv[1]), folderB = QString::fromLocal8Bit(argv[2]);
    const std::size_t moves =
        std::min<std::size_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 12, std::strlen(drawnGame));
    constexpr int timeoutMs = 120'000;
    QTemporaryDir programme, config;
    WindowOptions optionsA;
    optionsA.dossier = folderA;
    WindowOptions optionsB;
    optionsB.dossier = programme.path();
    optionsB.reglages = config.filePath(QStringLiteral("aligno.ini"));
    Copy a(optionsA, {0, 0});
    Copy b(optionsB, {420, 0});
    // A message not scripted (a synchronised folder is said once) is read and closed, as a person does.
    for (Copy* copy : {&a, &b}) {
        aligno::test::ScriptedDialogs* d = copy->dialogs;
        d->whileOpen = [d] {
            if (!d->pending() && d->shown().back().kind == aligno::test::ScriptedDialogs::Kind::message)
                d->acknowledge();
        };
    }
    b.dialogs->chooseFolder(folderB);
    b.clickMenu(b.pal->findChild<QAction*>(QStringLiteral("mendossierreseau")));

    QElapsedTimer clock;
    clock.start();
    a.dialogs->typeText(QStringLiteral("Alice"));
    a.ui.menreseau->trigger();
    // Red joins once green's line has reached its view of the folder.
    const bool seen = waitUntil(
        [&] {
            QFile f(folderB + QStringLiteral("/Alignoconnectes.txt"));
            return f.open(QIODevice::ReadOnly) && f.readAll().startsWith("Alice");
        },
        timeoutMs);
    const double registrationMs = static_cast<double>(clock.elapsed());
    if (!seen) {
        row("Network folders", "the waiting copy's line never reached folder B");
        return 1;
    }
    b.dialogs->typeText(QStringLiteral("Bob"));
    b.ui.menreseau->trigger();
    clock.restart();
    if (!waitUntil([&] { return a.ui.state.etat == Phase::inPlay && a.offers(); }, timeoutMs)) {
        row("Network folders", "the waiting copy never started the game");
        return 1;
    }
    const double joinMs = static_cast<double>(clock.elapsed());

    std::vector<double> latencyMs;
    Copy* mover = &a;
    Copy* other = &b;
    for (std::size_t i = 0; i < moves; ++i) {
        if (!waitUntil([&] { return mover->offers(); }, timeoutMs)) break;
        const auto before = nbcoups(other->ui.state);
        if (!mover->dropIn(drawnGame[i] - '0')) break;
        clock.restart();
        if (!waitUntil([&] { return nbcoups(other->ui.state) == before + 1; }, timeoutMs)) break;
        latencyMs.push_back(static_cast<double>(clock.elapsed()));
        std::swap(mover, other);
    }
    row("Network folders: registration seen in B", format("%.0f ms", registrationMs));
    row("Network folders: join to game started", format("%.0f ms", joinMs));
    row("Network folders: moves received",
        format("%.0f of %.0f", static_cast<double>(latencyMs.size()), static_cast<double>(moves)) +
            (a.board() == b.board() ? ", boards alike" : ", boards differ"));
    if (latencyMs.empty()) return 1;
    row("Network folders: move latency, median", format("%.0f ms", median(latencyMs)));
    row("Network folders: move latency, min / worst",
        format("%.0f / %.0f ms", *std::min_element(latencyMs.begin(), latencyMs.end()),
               *std::max_element(latencyMs.begin(), latencyMs.end())));
    const int unexpected = a.dialogs->unexpected() + b.dialogs->unexpected();
    if (unexpected > 0) row("Note", format("%.0f unexpected boxes", unexpected));
    return 0;
}

// Move latency of network play, before and after the folder's changes are read at once: two real
// windows in one process, with the real 1000 ms poll and 50 ms pause, on a local folder and on two
// folders kept in step by two real Syncthing instances (watcher delay 1 s). For each move, the time
// from the mover's click on its token to the first row of the fall on the other copy's board; the
// mover clicks between 0 and 1 s after its token is offered, as a person does.
// "before": the polls alone; "after": the polls and the watch of the folder.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "report.h"
#include "rules/gestion_jeu.h"
#include "support/game_history.h"
#include "support/syncthing.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::bench;
using aligno::test::drawnGame;
using aligno::test::waitUntil;
using Copy = aligno::test::Window;

namespace {

constexpr int moveTimeoutMs = 60'000;

struct Figures {
    std::vector<double> ms;
    std::size_t asked = 0;
    bool same = false;
    std::string failed;
};

// Each box answered as it comes: the pseudo, OK, Yes. A synchronised folder is said once it is
// seen, before or after the prompt.
void answerAsAPerson(Copy& copy, const QString& pseudo) {
    copy.dialogs->answerEveryBox(pseudo, true);
}

// One game of `moves` moves between two copies on `folderA` and `folderB`.
Figures play(const QString& folderA, const QString& folderB, bool watch, std::size_t moves) {
    Figures f;
    f.asked = moves;
    WindowOptions options;
    options.watchFolder = watch;
    options.dossier = folderA;
    Copy a(options, {0, 0});
    options.dossier = folderB;
    Copy b(options, {420, 0});
    if (!a.exposed || !b.exposed) {
        f.failed = "a window was never exposed";
        return f;
    }
    // The copy waiting for a move, its column, and when the token showed in the column's top cell.
    const Tpal* watched = nullptr;
    int column = 0;
    std::int64_t firstRowAt = 0;
    for (Copy* copy : {&a, &b}) {
        const Tpal* pal = copy->pal.get();
        QObject::connect(&pal->game(), &Game::cellChanged, [&, pal](int c, int r, const QString& code) {
            if (watched == pal && firstRowAt == 0 && c == column && r == 1 && code != QLatin1String(" "))
                firstRowAt = monotonicNs();
        });
    }
    answerAsAPerson(a, QStringLiteral("Alice"));
    answerAsAPerson(b, QStringLiteral("Bob"));
    a.ui.menreseau->trigger();
    // On a synchronised folder, the waiting line has to reach the other side first.
    if (!waitUntil([&] { return QFile::exists(folderB + QStringLiteral("/Alignoconnectes.txt")); },
                   moveTimeoutMs)) {
        f.failed = "the players file never reached the other folder";
        return f;
    }
    b.ui.menreseau->trigger();
    if (!waitUntil([&] { return a.ui.state.etat == Phase::inPlay && a.offers(); }, moveTimeoutMs)) {
        f.failed = "the waiting copy never started the game";
        return f;
    }
    Copy* mover = &a;
    Copy* other = &b;
    for (std::size_t i = 0; i < moves; ++i) {
        if (!waitUntil([&] { return mover->offers(); }, moveTimeoutMs)) break;
        // A person clicks some time after the token is offered, never in step with the other copy's
        // poll: spread over a poll's interval, the same spread on every run.
        QTest::qWait(static_cast<int>(i * 379 % 1000));
        const auto before = nbcoups(other->ui.state);
        column = drawnGame[i] - '0';
        watched = other->pal.get();
        firstRowAt = 0;
        const std::int64_t clicked = monotonicNs();
        if (!mover->dropIn(column)) break;
        if (!waitUntil([&] { return nbcoups(other->ui.state) == before + 1; }, moveTimeoutMs)) break;
        if (firstRowAt == 0) break;
        f.ms.push_back(static_cast<double>(firstRowAt - clicked) / 1e6);
        std::swap(mover, other);
    }
    watched = nullptr;
    f.same = a.board() == b.board();
    return f;
}

void report(const std::string& what, const Figures& f) {
    if (f.ms.empty()) {
        row(what,
            "not measured: " + (f.failed.empty() ? std::string("no move reached the other copy") : f.failed));
        return;
    }
    std::vector<double> sorted = f.ms;
    std::sort(sorted.begin(), sorted.end());
    row(what, format("median %.0f ms, min %.0f ms", median(f.ms), sorted.front()),
        format("worst %.0f ms, %.0f moves", sorted.back(), static_cast<double>(f.ms.size())) +
            (f.ms.size() == f.asked ? "" : format(" of %.0f", static_cast<double>(f.asked))) +
            (f.same ? "" : ", boards differ"));
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::size_t localMoves = std::strlen(drawnGame);
    const char* env = std::getenv("BENCH_SYNC_MOVES");
    const std::size_t syncMoves = env ? std::strtoul(env, nullptr, 10) : 20;
    for (bool watch : {false, true}) {
        QTemporaryDir dossier;
        report(std::string("Local folder, ") + (watch ? "after (watch)" : "before (polls)"),
               play(dossier.path(), dossier.path(), watch, localMoves));
    }
    for (bool watch : {false, true}) {
        aligno::test::SyncthingPair pair(1);
        QString why;
        const std::string what =
            std::string("Syncthing 1 s, ") + (watch ? "after (watch)" : "before (polls)");
        if (!pair.start(why)) {
            row(what, "not measured: " + why.toStdString());
            continue;
        }
        report(what, play(pair.folder(0), pair.folder(1), watch, syncMoves));
    }
    return 0;
}

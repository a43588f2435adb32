// What a load and a save of a shared file cost when they run on a worker thread, against the same
// call made on the interface thread: the price of never freezing the window.
#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "platform/shared_files.h"
#include "platform/string_list.h"
#include "report.h"

using namespace aligno;
using namespace aligno::bench;

namespace {

double medianUs(int runs, const std::function<void()>& once) {
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const std::int64_t start = monotonicNs();
        once();
        us.push_back(static_cast<double>(monotonicNs() - start) / 1000.0);
    }
    return median(us);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AlignoJeu.txt"));
    // A full game file: 42 snapshots and the end marker.
    QStringList game;
    for (int i = 0; i < 42; ++i)
        game.append(QString(72, QLatin1Char('-')));
    game.append(QStringLiteral("fini"));
    StringList::saveToFile(path, game);

    constexpr int runs = 500;
    SharedFiles files;
    const double loadDirect = medianUs(runs, [&] { (void)StringList::loadFromFile(path); });
    const double loadWorker = medianUs(runs, [&] { (void)files.load(path); });
    const double saveDirect = medianUs(runs, [&] { StringList::saveToFile(path, game); });
    const double saveWorker = medianUs(runs, [&] { (void)files.save(path, game); });
    row("Load of a full game file, on the thread", format("%.0f us (median of %.0f)", loadDirect, runs));
    row("Load of a full game file, on a worker", format("%.0f us", loadWorker), "a poll every 1000 ms");
    row("Save of a full game file, on the thread", format("%.0f us", saveDirect));
    row("Save of a full game file, on a worker", format("%.0f us", saveWorker), "a poll every 1000 ms");
    return 0;
}

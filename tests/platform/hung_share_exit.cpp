// Ends while a load is hung on a share that never answers: the exit must not wait for it.
//   hung_share_exit          the load waits on a gate that is never opened
//   hung_share_exit PATH     the load reads PATH, on a share the test has stalled
// Exit status 0 when the load was reported as not answering, 1 otherwise. Prints "fin" once the
// program is through its exit: its own code has ended, whatever the kernel still waits for.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gate.h"
#include "platform/shared_files.h"

int main(int argc, char** argv) {
    std::atexit([] {
        std::printf("fin\n");
        std::fflush(stdout);
    });
    QCoreApplication app(argc, argv);
    aligno::SharedFiles::Operations operations = aligno::SharedFiles::fileOperations();
    QString path = QStringLiteral("/shared/Alignoconnectes.txt");
    if (argc > 1) {
        path = QString::fromLocal8Bit(argv[1]);
    } else {
        // Never opened: the worker is still held when the program ends.
        const auto gate = std::make_shared<aligno::test::Gate>();
        operations.load = [gate](const QString&) {
            gate->pass();
            return QStringList{};
        };
    }
    aligno::SharedFiles files(50, operations);
    const auto r = files.load(path);
    return r.outcome == aligno::SharedFiles::Outcome::notAnswering ? 0 : 1;
}

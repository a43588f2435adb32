// Ends while a load is hung on a share that never answers: the exit must not wait for it.
// Exit status 0 when the load was reported as not answering, 1 otherwise.
#include <QCoreApplication>
#include <memory>

#include "gate.h"
#include "platform/shared_files.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Never opened: the worker is still held when the program ends.
    const auto gate = std::make_shared<aligno::test::Gate>();
    aligno::SharedFiles files(50, {[gate](const QString&) {
                                       gate->pass();
                                       return QStringList{};
                                   },
                                   nullptr});
    const auto r = files.load(QStringLiteral("/shared/Alignoconnectes.txt"));
    return r.outcome == aligno::SharedFiles::Outcome::notAnswering ? 0 : 1;
}

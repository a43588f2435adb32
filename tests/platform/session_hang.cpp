// A program whose leave at the end of the session never finishes, as on a share that does not
// answer. Prints "prêt" once SessionEnd is installed, "départ" when its leave begins.
#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

#include "platform/session_end.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    aligno::SessionEnd fin;
    QObject::connect(&fin, &aligno::SessionEnd::ended, [] {
        std::printf("départ\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    });
    std::printf("prêt\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

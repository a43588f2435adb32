// The real window in network mode, ended from outside: session_child FOLDER PSEUDO [BOOT-ID]
// Chooses RESEAU and gives PSEUDO: it waits when the players file is empty, joins when it holds
// one line. Prints "prêt" once registered, and every box it is shown. A line "die" on its input
// makes it receive what Qt's session management sends when the session manager ends the session.
#include <QAction>
#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "network/gestion_rezo.h"
#include "platform/session_end.h"
#include "support/printing_dialogs.h"
#include "window/application.h"
#include "window/pal1.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return 2;
    QApplication app(argc, argv);
    aligno::SessionEnd fin;
    aligno::WindowOptions options;
    options.pauseMs = 0;
    // Its sign of life changes well within the tests' shortened liveness time.
    options.signOfLifeWriteMs = 200;
    options.dossier = QString::fromLocal8Bit(argv[1]);
    // Another machine's boot id: its end is then learnt from its silence alone, as across machines.
    if (argc == 4) options.bootId = QString::fromLocal8Bit(argv[3]);
    aligno::Tpal pal(options,
                     std::make_unique<aligno::test::PrintingDialogs>(QString::fromLocal8Bit(argv[2])));
    aligno::followSessionEnd(fin, pal);
    pal.show();
    pal.findChild<QAction*>(QStringLiteral("menreseau"))->trigger();
    if (dynamic_cast<aligno::NetworkPlay&>(pal.partner()).ligneInscrite == 0) return 3;
    std::printf("prêt %d\n", pal.game().state().etat);
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        if (QByteArray(line, static_cast<int>(n)).startsWith("die")) {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(&app, &quit);
        }
    });
    return QApplication::exec();
}

// The program as started from its own folder: program_folder_child PSEUDO
// Builds the window with the program's own options, prints the folder of the shared files (its
// bytes in hexadecimal), chooses RESEAU, gives PSEUDO to the prompt and prints every box shown.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <memory>

#include "network/gestion_rezo.h"
#include "support/printing_dialogs.h"
#include "window/application.h"
#include "window/pal1.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    QApplication app(argc, argv);
    aligno::WindowOptions options = aligno::programOptions();
    options.pauseMs = 0;
    // The user's own settings stay out of the tests.
    options.reglages.clear();
    aligno::Tpal pal(options,
                     std::make_unique<aligno::test::PrintingDialogs>(QString::fromLocal8Bit(argv[1])));
    std::printf(
        "repertoire [%s]\n",
        QFile::encodeName(dynamic_cast<aligno::NetworkPlay&>(pal.partner()).repertoire).toHex().constData());
    pal.findChild<QAction*>(QStringLiteral("menreseau"))->trigger();
    std::printf("inscrit %d\n", dynamic_cast<aligno::NetworkPlay&>(pal.partner()).ligneInscrite);
    return 0;
}

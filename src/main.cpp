#include <QApplication>

#include "window/pal1.h"
#include "window/pictures.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("aligno"));
    QApplication::setApplicationDisplayName(QStringLiteral("Aligno"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.aligno.Aligno"));
    QApplication::setWindowIcon(aligno::Pictures::applicationIcon());

    aligno::WindowOptions options;
    // Network play shares the folder that holds the executable.
    options.dossier = QApplication::applicationDirPath();
    aligno::Tpal pal(options);
    pal.show();
    return QApplication::exec();
}

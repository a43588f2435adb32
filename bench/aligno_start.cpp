// The shipped start-up of aligno, as main.cpp does it, with only the first-paint probe added.
#include <QApplication>

#include "first_paint.h"
#include "window/pal1.h"
#include "window/pictures.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("aligno"));
    QApplication::setApplicationDisplayName(QStringLiteral("Aligno"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.aligno.Aligno"));
    QApplication::setWindowIcon(aligno::Pictures::applicationIcon());

    aligno::WindowOptions options;
    options.dossier = QApplication::applicationDirPath();
    aligno::Tpal pal(options);
    aligno::bench::FirstPaintProbe probe(pal);
    pal.show();
    return QApplication::exec();
}

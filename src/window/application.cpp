#include "window/application.h"

#include <QApplication>
#include <QIcon>

#include "window/pictures.h"

namespace aligno {

void identifyApplication() {
    QApplication::setApplicationName(QStringLiteral("aligno"));
    QApplication::setApplicationDisplayName(QStringLiteral("Aligno"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.aligno.Aligno"));
    QApplication::setWindowIcon(Pictures::applicationIcon());
}

WindowOptions programOptions() {
    WindowOptions options;
    options.dossier = QApplication::applicationDirPath();
    return options;
}

} // namespace aligno

#include "window/application.h"

#include <QApplication>
#include <QIcon>

#include "window/pictures.h"

namespace aligno {

void identifyApplication() {
    QApplication::setApplicationName(QStringLiteral("aligno"));
    // No display name: Qt would append it to every window title.
    QApplication::setDesktopFileName(QStringLiteral("io.github.aligno.Aligno"));
    QApplication::setWindowIcon(Pictures::applicationIcon());
}

WindowOptions programOptions() {
    WindowOptions options;
    options.dossier = QApplication::applicationDirPath();
    return options;
}

} // namespace aligno

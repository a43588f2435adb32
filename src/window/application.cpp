#include "window/application.h"

#include <QApplication>
#include <QIcon>

#include "platform/preferences.h"
#include "platform/program_folder.h"
#include "platform/session_end.h"
#include "window/pal1.h"
#include "window/pictures.h"

namespace aligno {

namespace {

const QString organisation = QStringLiteral("aligno");
const QString application = QStringLiteral("aligno");

} // namespace

void identifyApplication() {
    QApplication::setOrganizationName(organisation);
    QApplication::setApplicationName(application);
    // No display name: Qt would append it to every window title.
    QApplication::setDesktopFileName(QStringLiteral("io.github.aligno.Aligno"));
    QApplication::setWindowIcon(Pictures::applicationIcon());
}

WindowOptions programOptions() {
    WindowOptions options;
    options.dossier = programFolder();
    options.reglages = preferencesFile(organisation, application);
    return options;
}

void followSessionEnd(SessionEnd& fin, Tpal& pal) {
    QObject::connect(&fin, &SessionEnd::ended, &pal, &Tpal::quitterSession, Qt::DirectConnection);
}

} // namespace aligno

#include "window/application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "platform/preferences.h"
#include "platform/program_folder.h"
#include "platform/session_end.h"
#include "window/pal1.h"
#include "window/pictures.h"

namespace aligno {

namespace {

const QString organisation = QStringLiteral("aligno");
const QString application = QStringLiteral("aligno");

const QString translationName = QStringLiteral("aligno-translation");

// Installed for the rest of the program when its file loads; nothing happens when it is missing.
void install(const QString& file, const QString& folder = {}) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, folder)) return;
    translator->setObjectName(translationName);
    translator->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(translator.release());
}

} // namespace

QString programLanguage() {
    // The first language the person prefers, "en-GB" or "en" from LANGUAGE, LC_ALL, LC_MESSAGES
    // or LANG; "C" for the C and POSIX locales.
    const QStringList preferred = QLocale::system().uiLanguages();
    const QString first = preferred.isEmpty() ? QString() : preferred.first();
    const bool english = first == QLatin1String("en") || first.startsWith(QLatin1String("en-")) ||
                         first.startsWith(QLatin1String("en_"));
    return english ? QStringLiteral("en") : QStringLiteral("fr");
}

void installLanguage(const QString& language) {
    for (QTranslator* before : QCoreApplication::instance()->findChildren<QTranslator*>(translationName))
        delete before; // uninstalls itself
    // Qt's own texts (a line edit's menu), where Debian's translations of Qt are installed.
    install(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Ours are built into the program. The French texts are the source: the French file holds only
    // their plural forms ("1 coup", "2 coups").
    install(QStringLiteral(":/i18n/aligno_") + language + QStringLiteral(".qm"));
}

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

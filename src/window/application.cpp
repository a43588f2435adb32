#include "window/application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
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
    // As gettext: the first language of LANGUAGE's list that the program has, whatever its case
    // ("EN", "en_GB"); without LANGUAGE, the one of LC_ALL, LC_MESSAGES or LANG; French, the
    // source, for the C and POSIX locales and when the program has none of them.
    const QString languages = qEnvironmentVariable("LANGUAGE");
    const QStringList preferred =
        languages.isEmpty() ? QLocale::system().uiLanguages() : languages.split(u':', Qt::SkipEmptyParts);
    for (const QString& name : preferred) {
        const QString language = name.section(QRegularExpression(QStringLiteral("[-_.@]")), 0, 0).toLower();
        if (language == QLatin1String("en")) return QStringLiteral("en");
        if (language == QLatin1String("fr")) break;
    }
    return QStringLiteral("fr");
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

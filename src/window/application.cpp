#include "window/application.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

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

const char pluginPathVariable[] = "QT_PLUGIN_PATH";

QStringList installedPlugins() {
    return {QLibraryInfo::path(QLibraryInfo::PluginsPath)};
}

// The folder of the running executable, opened: /proc/self/fd/N names it whatever its bytes (a ':'
// would split QT_PLUGIN_PATH).
int openProgramFolder() {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return -1;
    exe[n] = '\0';
    char* slash = std::strrchr(exe, '/');
    if (slash == nullptr) return -1;
    *(slash == exe ? slash + 1 : slash) = '\0';
    return ::open(exe, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

InstalledPluginsOnly::InstalledPluginsOnly() {
    if (qEnvironmentVariableIsSet(pluginPathVariable)) pluginPath_ = qgetenv(pluginPathVariable);
    // Qt puts the executable's folder back among the paths set here when the application object is
    // built, unless the environment named it when they were set: then it takes it out again.
    const int folder = openProgramFolder();
    if (folder >= 0)
        qputenv(pluginPathVariable, "/proc/self/fd/" + QByteArray::number(folder));
    else
        qunsetenv(pluginPathVariable);
    QCoreApplication::setLibraryPaths(installedPlugins());
    if (folder >= 0) ::close(folder);
}

InstalledPluginsOnly::~InstalledPluginsOnly() {
    restore();
}

void InstalledPluginsOnly::applicationBuilt() {
    QCoreApplication::setLibraryPaths(installedPlugins());
    restore();
}

void InstalledPluginsOnly::restore() {
    if (std::exchange(restored_, true)) return;
    if (pluginPath_)
        qputenv(pluginPathVariable, *pluginPath_);
    else
        qunsetenv(pluginPathVariable);
}

QStringList programLanguages() {
    QStringList languages;
    const QRegularExpression qm(QStringLiteral("^aligno_([a-z]+)\\.qm$"));
    for (const QString& name : QDir(QStringLiteral(":/i18n")).entryList(QDir::Files, QDir::Name))
        if (const QRegularExpressionMatch m = qm.match(name); m.hasMatch()) languages.append(m.captured(1));
    return languages;
}

QString programLanguage() {
    // As gettext: the first language of LANGUAGE's list that the program has, whatever its case
    // ("EN", "en_GB"); without LANGUAGE, the one of LC_ALL, LC_MESSAGES or LANG; French, the
    // source, for the C and POSIX locales and when the program has none of them.
    const QString languages = qEnvironmentVariable("LANGUAGE");
    const QStringList preferred =
        languages.isEmpty() ? QLocale::system().uiLanguages() : languages.split(u':', Qt::SkipEmptyParts);
    const QStringList known = programLanguages();
    for (const QString& name : preferred) {
        const QString language = name.section(QRegularExpression(QStringLiteral("[-_.@]")), 0, 0).toLower();
        if (known.contains(language)) return language;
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

void endWithin(std::chrono::milliseconds limit, int status) {
    std::thread([limit, status] {
        std::this_thread::sleep_for(limit);
        std::fflush(nullptr);
        std::_Exit(status);
    }).detach();
}

void followSessionEnd(SessionEnd& fin, Tpal& pal) {
    QObject::connect(&fin, &SessionEnd::ended, &pal, &Tpal::quitterSession, Qt::DirectConnection);
}

} // namespace aligno

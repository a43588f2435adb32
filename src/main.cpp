#include <QApplication>

#include "platform/session_end.h"
#include "window/application.h"
#include "window/pal1.h"

int main(int argc, char* argv[]) {
    aligno::InstalledPluginsOnly plugins;
    QApplication app(argc, argv);
    plugins.applicationBuilt();
    aligno::identifyApplication();
    aligno::installLanguage();
    // Before the window, so that it outlives it: the session can end at any moment.
    aligno::SessionEnd fin;
    aligno::Tpal pal(aligno::programOptions());
    aligno::followSessionEnd(fin, pal);
    pal.show();
    const int status = QApplication::exec();
    aligno::endWithin(std::chrono::milliseconds(250), status);
    return status;
}

// The shipped start-up of aligno, as main.cpp does it, with only the first-paint probe added.
#include <QApplication>

#include "first_paint.h"
#include "window/application.h"
#include "window/pal1.h"

int main(int argc, char* argv[]) {
    aligno::InstalledPluginsOnly plugins;
    QApplication app(argc, argv);
    plugins.applicationBuilt();
    aligno::identifyApplication();
    aligno::installLanguage();
    aligno::Tpal pal(aligno::programOptions());
    aligno::bench::FirstPaintProbe probe(pal);
    pal.show();
    return QApplication::exec();
}

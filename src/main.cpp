#include <QApplication>

#include "window/application.h"
#include "window/pal1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    aligno::identifyApplication();
    aligno::Tpal pal(aligno::programOptions());
    pal.show();
    return QApplication::exec();
}

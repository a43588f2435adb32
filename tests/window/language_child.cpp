// Says which language the program chooses in the environment it was started with, and two of its
// texts as they then read, one with a plural form: one line each.
#include <QCoreApplication>
#include <cstdio>

#include "platform/texts.h"
#include "window/application.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    aligno::installLanguage();
    std::printf("%s\n%s\n%s\n", qPrintable(aligno::programLanguage()),
                qPrintable(aligno::Texts::tr("QUITTER")),
                qPrintable(aligno::Texts::tr("Gagne en %n coups", nullptr, 1)));
    return 0;
}

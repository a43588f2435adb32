// The one main of the Qt tests: the application first, offscreen unless a platform is given. The
// window's tests read the program's French, whatever the language of whoever runs them.
#include <QApplication>
#include <gtest/gtest.h>

#ifdef ALIGNO_PROGRAM_LANGUAGE
#include "window/application.h"
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifdef ALIGNO_PROGRAM_LANGUAGE
    aligno::installLanguage(QStringLiteral("fr"));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

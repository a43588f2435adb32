// The titles as the X server holds them for the real program's windows and boxes, read back with
// xprop. Run on a private Xvfb display by tests/window/under_xvfb.sh.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "window/application.h"
#include "window/pal1.h"

using namespace aligno;

namespace {

// One property of a window, as xprop prints it after the " = ".
QString property(QWidget* w, const char* name) {
    QProcess xprop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xprop.setProcessEnvironment(env);
    xprop.start(QStringLiteral("xprop"), {"-id", QString::number(w->winId()), QString::fromLatin1(name)});
    if (!xprop.waitForFinished(10000)) return QStringLiteral("<xprop did not answer>");
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype at = out.indexOf(QStringLiteral(" = "));
    return at < 0 ? out : out.mid(at + 3);
}

// Answers every box the window opens as Escape would, once the server shows it, reading its title first.
struct Robot {
    QTimer timer;
    std::vector<QString> titles;
    Robot() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
            titles.push_back(property(box, "_NET_WM_NAME"));
            box->reject();
        });
        timer.start();
    }
};

QString quoted(const char* text) {
    return QStringLiteral("\"%1\"").arg(QString::fromUtf8(text));
}

} // namespace

TEST(Titles, TheWindowAndTheBoxesShowTheirTitlesWithNothingAppended) {
    QTemporaryDir dir;
    WindowOptions options;
    options.pauseMs = 0;
    options.dossier = dir.path();
    Tpal pal(options);
    pal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pal));
    EXPECT_EQ(property(&pal, "_NET_WM_NAME").toStdString(),
              quoted("ALIGNO Monoposte/Réseau par Quennvar").toStdString());
    // The task bar finds the desktop entry by the window class.
    EXPECT_TRUE(property(&pal, "WM_CLASS").endsWith(QStringLiteral(", \"aligno\"")))
        << property(&pal, "WM_CLASS").toStdString();

    Robot robot;
    pal.findChild<QAction*>(QStringLiteral("menreseau"))
        ->trigger(); // nobody waits: the waiting prompt, cancelled
    ASSERT_TRUE(pal.game().isSingleStation());
    pal.findChild<QAction*>(QStringLiteral("menpseudos"))->trigger();
    pal.findChild<QAction*>(QStringLiteral("mengo"))->trigger();
    EXPECT_FALSE(pal.close()); // a game runs: asked, and "Non"
    const std::vector<std::string> expected{
        quoted("Connection").toStdString(), quoted("Choix des pseudos").toStdString(),
        quoted("Choix des pseudos").toStdString(), quoted("Confirmation").toStdString()};
    std::vector<std::string> titles;
    for (const QString& t : robot.titles)
        titles.push_back(t.toStdString());
    EXPECT_EQ(titles, expected);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    identifyApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

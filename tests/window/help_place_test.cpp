// The help and the boxes on a screen of 1920 x 1080, at the scale this program is built for
// (ALIGNO_HELP_SCALE). The help: on the side where the screen has room, else over the game, always
// whole on the screen, and where it was left when it is opened again. A box: over the game,
// within its window and the screen, its long lines broken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "dialogs/qt_dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/window.h"
#include "window/help_window.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// Set before main creates the application.
const bool fullHd = qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ALIGNO_FULL_HD) &&
                    qputenv("QT_SCALE_FACTOR", ALIGNO_HELP_SCALE);

// Where the game stands, as a share of the free room left of it.
struct Where {
    const char* name;
    double left;
};

struct HelpPlace : ::testing::TestWithParam<Where> {};

} // namespace

TEST_P(HelpPlace, BesideTheGameWhereThereIsRoomElseOverItAlwaysWholeOnTheScreen) {
    ASSERT_TRUE(fullHd);
    QTemporaryDir dir;
    Tpal pal(testOptions(dir.path()), std::make_unique<ScriptedDialogs>());
    pal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pal));
    const QRect available = pal.screen()->availableGeometry();
    const double scale = QString::fromLatin1(ALIGNO_HELP_SCALE).toDouble();
    ASSERT_EQ(available.size(), QSize(qRound(1920 / scale), qRound(1080 / scale)));
    const int room = available.width() - pal.frameGeometry().width();
    if (GetParam().left >= 0) pal.move(available.x() + qRound(room * GetParam().left), available.y() + 20);
    QTest::qWait(10);
    QTest::keyClick(&pal, Qt::Key_F1);
    auto* help = pal.findChild<HelpWindow*>();
    ASSERT_TRUE(help && help->isVisible());
    const QRect game = pal.frameGeometry();
    const QRect shown = help->frameGeometry();
    // Whole on the screen, with room left for a window manager's frame.
    EXPECT_TRUE(available.contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_LE(help->height() + 44, available.height());
    EXPECT_LE(help->width() + 8, available.width());
    const int wide = shown.width() + 8 + 8; // its frame and the gap, by the estimate the program makes
    const bool besideRight = game.right() + 1 + wide <= available.right() + 1;
    const bool besideLeft = game.left() - wide >= available.left();
    if (besideRight || besideLeft) {
        EXPECT_FALSE(shown.intersects(game)) << GetParam().name;
    }
    if (besideRight) {
        EXPECT_GT(shown.left(), game.right());
    }
    // Moved, closed and opened again, it is where it was left.
    const QPoint moved = available.topLeft() + QPoint(5, 5);
    help->move(moved);
    help->close();
    QTest::keyClick(&pal, Qt::Key_F1);
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->pos(), moved);
    help->close();
}

INSTANTIATE_TEST_SUITE_P(Screen, HelpPlace,
                         ::testing::Values(Where{"AtTheLeft", 0.0}, Where{"LaidOut", -1.0},
                                           Where{"InTheMiddle", 0.5}, Where{"AtTheRight", 1.0}),
                         [](const ::testing::TestParamInfo<Where>& w) { return std::string(w.param.name); });

namespace {

struct Box {
    const char* name;
    std::function<void(Dialogs&)> open;
};

const QString transmission =
    QStringLiteral("Le coup n'a pas pu être transmis : il est annulé, vous pouvez le jouer de nouveau.\n"
                   "Le fichier « /media/partage/jeux/aligno/AlignoJeu.txt » n'a pas pu être écrit : "
                   "Aucun espace disponible sur le périphérique.");
const QString reglages = QStringLiteral(
    "Les réglages ne peuvent pas être enregistrés dans « "
    "/home/une-personne-au-nom-long/.config/aligno/un/dossier/tres/profond/aligno.ini » : "
    "Système de fichiers accessible en lecture seulement.\nIls resteront ceux d'aujourd'hui jusqu'à "
    "la fermeture du programme.");

const Box boxes[] = {
    {"TheMoveNotSent", [](Dialogs& d) { d.showMessage(transmission); }},
    {"TheSettingsNotSaved", [](Dialogs& d) { d.showMessage(reglages); }},
    {"AConfirmation", [](Dialogs& d) { d.confirmation(transmission); }},
    {"AnInputBox", [](Dialogs& d) { d.inputBox(QStringLiteral("Connexion"), reglages, QString()); }},
};

struct BoxPlace : ::testing::TestWithParam<std::tuple<Box, Where>> {};

} // namespace

TEST_P(BoxPlace, OverTheGameWithinItsWindowAndTheScreen) {
    ASSERT_TRUE(fullHd);
    const auto& [box, where] = GetParam();
    QTemporaryDir dir;
    Tpal pal(testOptions(dir.path()), std::make_unique<ScriptedDialogs>());
    pal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pal));
    const QRect available = pal.screen()->availableGeometry();
    const int room = available.width() - pal.frameGeometry().width();
    if (where.left >= 0) pal.move(available.x() + qRound(room * where.left), available.y() + 20);
    QTest::qWait(10);
    const QRect game = pal.frameGeometry();
    QtDialogs dialogs(&pal);
    QRect shown;
    QString text;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* open = QApplication::activeModalWidget();
        if (!open || !open->isVisible()) return;
        poll.stop();
        shown = open->frameGeometry();
        if (auto* label = open->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) text = label->text();
        open->close();
    });
    poll.start(5);
    box.open(dialogs);
    ASSERT_TRUE(shown.isValid());
    const auto at = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    EXPECT_TRUE(game.contains(shown)) << at(shown) << " in " << at(game);
    EXPECT_TRUE(available.contains(shown)) << at(shown) << " on " << at(available);
    // Broken between words, every word kept.
    if (!text.isEmpty()) {
        EXPECT_EQ(text.simplified().remove(u' '),
                  QString(box.name == std::string("TheSettingsNotSaved") ? reglages : transmission)
                      .simplified()
                      .remove(u' '));
    }
}

INSTANTIATE_TEST_SUITE_P(Screen, BoxPlace,
                         ::testing::Combine(::testing::ValuesIn(boxes),
                                            ::testing::Values(Where{"LaidOut", -1.0}, Where{"AtTheLeft", 0.0},
                                                              Where{"AtTheRight", 1.0})),
                         [](const ::testing::TestParamInfo<std::tuple<Box, Where>>& p) {
                             return std::string(std::get<0>(p.param).name) + std::get<1>(p.param).name;
                         });

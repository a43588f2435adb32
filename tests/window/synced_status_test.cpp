// On a folder kept in step by two real Syncthing instances, the status line says how long a move
// takes there: a few seconds before any reply, then about the time the replies showed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <memory>

#include "support/syncthing.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::test;

namespace {

void answerAsAPerson(Window& w, const QString& pseudo) {
    w.dialogs->answerEveryBox(pseudo, true);
}

} // namespace

TEST(SyncedStatus, TheMoveSentSaysTheFoldersDelayFromTheRepliesSeen) {
    SyncthingPair pair;
    QString why;
    if (!pair.start(why)) GTEST_SKIP() << "Syncthing cannot run here: " << why.toStdString();
    auto green = std::make_unique<Window>(testOptions(pair.folder(0), 200));
    auto red = std::make_unique<Window>(testOptions(pair.folder(1), 200));
    green->pal->move(0, 0);
    red->pal->move(420, 0);
    answerAsAPerson(*green, QStringLiteral("Alice"));
    answerAsAPerson(*red, QStringLiteral("Bob"));
    green->clickMenu(green->ui.menreseau);
    ASSERT_TRUE(pair.carried(0, QStringLiteral("Alignoconnectes.txt"), 40000))
        << pair.describe().toStdString();
    red->clickMenu(red->ui.menreseau);
    ASSERT_TRUE(waitUntil([&] { return green->offers(); }, 60000)) << pair.describe().toStdString();
    EXPECT_TRUE(red->ui.labelstatut->text().startsWith(
        QStringLiteral("Au tour de Alice · quelques secondes par coup sur un dossier synchronisé")))
        << red->ui.labelstatut->text().toStdString();

    ASSERT_TRUE(green->dropIn(4));
    EXPECT_TRUE(green->ui.labelstatut->text().startsWith(
        QStringLiteral("Au tour de Bob · coup envoyé · quelques secondes sur un dossier synchronisé")))
        << green->ui.labelstatut->text().toStdString();
    ASSERT_TRUE(waitUntil([&] { return red->offers(); }, 30000));
    ASSERT_TRUE(red->dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return green->offers(); }, 30000));
    ASSERT_TRUE(green->dropIn(5));
    // The reply took the way there and back: about half of it each way, in whole seconds.
    const QRegularExpression delay(
        QStringLiteral("^Au tour de Bob · coup envoyé · environ (\\d+) s sur un dossier synchronisé"));
    const QRegularExpressionMatch m = delay.match(green->ui.labelstatut->text());
    ASSERT_TRUE(m.hasMatch()) << green->ui.labelstatut->text().toStdString();
    EXPECT_GE(m.captured(1).toInt(), 1);
    EXPECT_LE(m.captured(1).toInt(), 15);
}

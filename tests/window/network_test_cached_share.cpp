// Network play through a file server whose listings are cached, as sshfs (20 s by default), NFS and
// SMB clients cache them: a new sign of life stays out of the other copy's listing for a while,
// while the players file read shows the new line at once.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/life_files.h"
#include "platform/stall_fs.h"
#include "support/scripted_dialogs.h"
#include "support/wait.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::test;

namespace {

constexpr int liveness = 4000;
constexpr int listingCacheMs = 3000;

WindowOptions shortLife(const QString& dossier) {
    WindowOptions options = testOptions(dossier);
    options.livenessMs = liveness;
    options.signOfLifeWriteMs = 200;
    return options;
}

// A process of this machine that has ended.
qint64 endedProcess() {
    QProcess p;
    p.start(QStringLiteral("true"), {});
    if (!p.waitForStarted(5000)) return 0;
    const qint64 pid = p.processId();
    return p.waitForFinished(5000) ? pid : 0;
}

QString arrived(const char* who) {
    return QString::fromUtf8(who) +
           QStringLiteral(" vient de se connecter\r\nVous pouvez commencer la partie\r\nVous avez les verts");
}

// One folder seen from two machines, each through a client that caches listings.
struct CachedShare : ::testing::Test {
    QTemporaryDir backing;
    QTemporaryDir annMount;
    QTemporaryDir bobMount;
    StallFs annFs;
    StallFs bobFs;
    void SetUp() override {
        if (!annFs.mount(backing.path(), annMount.path())) GTEST_SKIP() << annFs.why().toStdString();
        if (!bobFs.mount(backing.path(), bobMount.path())) GTEST_SKIP() << bobFs.why().toStdString();
        annFs.cacheListings(listingCacheMs);
        bobFs.cacheListings(listingCacheMs);
    }
    static qsizetype signsListed(const QString& folder) {
        return QDir(folder).entryList({QStringLiteral("Alignovie-*")}, QDir::Files).size();
    }
    QByteArray backingFile(const char* name) const {
        QFile f(backing.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
};

} // namespace

// People keep their pseudo: an earlier copy of Ann ended here without leaving, and its sign of
// life is still in the folder. Ann waits again from another machine; Bob's listing does not show
// her new sign yet. The old one says nothing about her new line: Bob joins her.
TEST_F(CachedShare, APlayerWaitingUnderThePseudoOfACopyThatEndedIsJoinedWhileTheListingLagsBehind) {
    const qint64 pid = endedProcess();
    ASSERT_GT(pid, 0);
    // Ann's machine listed the folder before: it does not show the old sign yet.
    ASSERT_EQ(signsListed(annMount.path()), 0);
    const QString oldSign = backing.filePath(QStringLiteral("Alignovie-00000000000000a1.txt"));
    {
        QFile f(oldSign);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Aligno vie 1\r\n00000000000000a1\r\n7\r\nAnn\r\n" + bootId().toLatin1() + "\r\n" +
                QByteArray::number(pid) + "\r\n");
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // Bob's machine lists the folder now: what it shows stays so for a while.
    ASSERT_EQ(signsListed(bobMount.path()), 1);

    Window ann{shortLife(annMount.path())};
    ann.pal->move(0, 0);
    ann.dialogs->typeText(QStringLiteral("Ann"));
    ann.clickMenu(ann.ui.menreseau);
    ASSERT_EQ(backingFile("Alignoconnectes.txt"), QByteArray("Ann\r\n"));
    ASSERT_EQ(signsListed(backing.path()), 2);
    ASSERT_EQ(signsListed(bobMount.path()), 1);

    Window bob{shortLife(bobMount.path())};
    bob.pal->move(420, 0);
    ann.dialogs->acknowledge();
    bob.dialogs->typeText(QStringLiteral("Bob"));
    bob.clickMenu(bob.ui.menreseau);
    ASSERT_FALSE(bob.dialogs->shown().empty());
    EXPECT_TRUE(bob.dialogs->shown().back().text.startsWith(QStringLiteral("Ann est connecté en attente")))
        << bob.dialogs->shown().back().text.toStdString();
    EXPECT_EQ(backingFile("Alignoconnectes.txt"), QByteArray("Ann\r\nBob\r\n"));
    ASSERT_TRUE(waitUntil([&] { return ann.offers(); }, 5000));
    EXPECT_EQ(ann.dialogs->messages().back(), arrived("Bob"));
    // A game goes on past the listing's lag and the liveness time, nobody asked about.
    ASSERT_TRUE(ann.dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return bob.offers(); }, 5000));
    ASSERT_TRUE(bob.dropIn(4));
    ASSERT_TRUE(waitUntil([&] { return ann.offers(); }, 5000));
    waitUntil([] { return false; }, liveness + listingCacheMs);
    for (const Window* w : {&ann, &bob})
        for (const auto& box : w->dialogs->shown())
            EXPECT_NE(box.kind, ScriptedDialogs::Kind::confirmation) << box.text.toStdString();
    EXPECT_TRUE(ann.ui.isNetwork());
    EXPECT_TRUE(bob.ui.isNetwork());
}

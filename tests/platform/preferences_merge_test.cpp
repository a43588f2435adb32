// Counts of games added to one settings file by copies of the program that save at the same moment.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/preferences.h"

using namespace aligno;

// Four copies of the program, each a process of its own, as two windows or two sessions are.
TEST(SettingsMerge, CountsAddedAtOnceByFourCopiesAreAllKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("aligno.ini"));
    Preferences alice;
    alice.pseudoVerts = QStringLiteral("Alice");
    // Written first, so that the last check can show that adding counts leaves the other settings
    // alone.
    ASSERT_EQ(savePreferences(file, alice).outcome, PreferencesSaved::Outcome::saved);
    constexpr int copies = 4, games = 25;
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> running;
    for (int c = 0; c < copies; ++c) {
        running.push_back(std::make_unique<QProcess>());
        // start() does not wait for the program to end, so the copies can overlap; waiting in this
        // loop would run them one after another.
        running.back()->start(QStringLiteral(ALIGNO_ADD_STATISTICS),
                              {file, QString::number(games), QString::number(c % 2)});
    }
    for (auto& p : running) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const Preferences read = loadPreferences(file);
    ASSERT_TRUE(read.statistiques);
    // c % 2 gives 0, 1, 0, 1, so two copies add to each of the first two entries: 2 * 25 = 50.
    // Entry 5 expects the games of all four, 100; a lost update would leave less.
    EXPECT_EQ((*read.statistiques)[0].gagneesVerts, copies / 2 * games);
    EXPECT_EQ((*read.statistiques)[1].gagneesVerts, copies / 2 * games);
    EXPECT_EQ((*read.statistiques)[5].nulles, copies * games);
    EXPECT_EQ(read.pseudoVerts, QStringLiteral("Alice"));
}

// The totals returned must include what the file already held: 7 + 1 = 8, not just the 1 added.
TEST(SettingsMerge, TheCountsReturnedAreThoseTheFileHoldsOnceAdded) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("aligno.ini"));
    Preferences other;
    other.statistiques = Statistiques{};
    (*other.statistiques)[2].gagneesRouges = 7;
    ASSERT_EQ(savePreferences(file, other).outcome, PreferencesSaved::Outcome::saved);
    Statistiques added{};
    added[2].gagneesRouges = 1;
    added[3].abandonnees = 1;
    const StatisticsSaved saved = addStatistics(file, added);
    ASSERT_TRUE(saved.totals);
    EXPECT_EQ((*saved.totals)[2].gagneesRouges, 8);
    EXPECT_EQ((*saved.totals)[3].abandonnees, 1);
    // Compares every counter, so those that neither save touched are checked too.
    EXPECT_EQ(loadPreferences(file).statistiques, saved.totals);
}

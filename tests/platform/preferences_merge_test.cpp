// Counts of games added to one settings file by copies of the program that save at the same moment.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/preferences.h"

using namespace aligno;

TEST(SettingsMerge, CountsAddedAtOnceByFourCopiesAreAllKept) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("aligno.ini"));
    Preferences alice;
    alice.pseudoVerts = QStringLiteral("Alice");
    ASSERT_EQ(savePreferences(file, alice).outcome, PreferencesSaved::Outcome::saved);
    constexpr int copies = 4, games = 25;
    std::atomic<int> ready = 0, failed = 0;
    std::vector<std::thread> threads;
    for (int c = 0; c < copies; ++c)
        threads.emplace_back([&, c] {
            ++ready;
            while (ready < copies)
                std::this_thread::yield();
            for (int g = 0; g < games; ++g) {
                Statistiques added{};
                added[static_cast<std::size_t>(c % 2)].gagneesVerts = 1;
                added[5].nulles = 1;
                if (!addStatistics(file, added).totals) ++failed;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failed, 0);
    const Preferences read = loadPreferences(file);
    ASSERT_TRUE(read.statistiques);
    EXPECT_EQ((*read.statistiques)[0].gagneesVerts, copies / 2 * games);
    EXPECT_EQ((*read.statistiques)[1].gagneesVerts, copies / 2 * games);
    EXPECT_EQ((*read.statistiques)[5].nulles, copies * games);
    EXPECT_EQ(read.pseudoVerts, QStringLiteral("Alice"));
}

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
    EXPECT_EQ(loadPreferences(file).statistiques, saved.totals);
}

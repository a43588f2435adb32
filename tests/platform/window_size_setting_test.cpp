// The window's size in the settings file: written as "width x height", read back only when sound.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/preferences.h"

using namespace aligno;

TEST(WindowSizeSetting, ASavedSizeIsReadBackAndAnUnsoundOneIsNone) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("aligno.ini"));
    Preferences saved;
    saved.taille = QSize(639, 904);
    savePreferences(file, saved);
    EXPECT_EQ(loadPreferences(file).taille, QSize(639, 904));

    const struct {
        const char* text;
        std::optional<QSize> read;
    } cases[] = {{"500x700", QSize(500, 700)}, {"500", std::nullopt},       {"500x", std::nullopt},
                 {"x700", std::nullopt},       {"0x700", std::nullopt},     {"-5x700", std::nullopt},
                 {"500x700x2", std::nullopt},  {"99999x700", std::nullopt}, {"large", std::nullopt},
                 {"5OOx700", std::nullopt}};
    int n = 0;
    for (const auto& c : cases) {
        // A file of its own for each: the settings' reader keeps what it read of a file by its
        // size and time, which two cases may share.
        const QString one = dir.filePath(QStringLiteral("cas%1.ini").arg(++n));
        QFile f(one);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[fenetre]\ntaille=") + c.text + "\n");
        f.close();
        EXPECT_EQ(loadPreferences(one).taille, c.read) << c.text;
    }
}

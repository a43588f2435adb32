#include <gtest/gtest.h>

#include <QProcess>

namespace {

// The language the program chose, and two of its texts as they then read.
struct Said {
    const char* language;
    const char* quitter;
    const char* gagne; // "Gagne en %n coups" for one move
};
const Said french{"fr", "QUITTER", "Gagne en 1 coup"};
const Said english{"en", "QUIT", "Wins in 1 move"};

struct Case {
    const char* environment; // blank-separated NAME=value, over an environment without any of them
    const Said& said;
};

// The program started alone, without a file beside it, in one environment: what it says.
QStringList startedWith(const QString& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(name));
    for (const QString& setting : environment.split(u' ', Qt::SkipEmptyParts))
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(ALIGNO_LANGUAGE_CHILD), {});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) return {};
    return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(Language, EnglishForWhoeverPrefersEnglishAndFrenchForEveryOtherLanguageAndTheCLocale) {
    const Case cases[] = {
        {"", french},
        {"LANG=C", french},
        {"LANG=POSIX", french},
        {"LANG=C.UTF-8", french},
        {"LANG=fr_FR.UTF-8", french},
        {"LANG=de_DE.UTF-8", french},
        // The first of the languages preferred that the program has decides, whatever its case.
        {"LANG=es_ES.UTF-8 LANGUAGE=es:en", english},
        {"LANG=fr_FR.UTF-8 LANGUAGE=zz:en", english},
        {"LANGUAGE=zz:en", english},
        {"LANG=fr_FR.UTF-8 LANGUAGE=EN", english},
        {"LANG=fr_FR.UTF-8 LANGUAGE=En_GB.UTF-8", english},
        {"LANG=en_US.UTF-8 LANGUAGE=de:FR:en", french},
        {"LANG=en_US.UTF-8 LANGUAGE=zz", french},
        {"LANG=EN_us.UTF-8", english},
        {"LANG=en_US.UTF-8", english},
        {"LANG=en_GB.UTF-8", english},
        {"LANG=en_IE", english},
        {"LANG=fr_FR.UTF-8 LANGUAGE=en:fr", english},
        {"LANG=en_US.UTF-8 LANGUAGE=fr:en", french},
        // LC_ALL before LC_MESSAGES before LANG.
        {"LANG=en_US.UTF-8 LC_ALL=C", french},
        {"LANG=en_US.UTF-8 LC_ALL=POSIX", french},
        {"LANG=fr_FR.UTF-8 LC_ALL=en_US.UTF-8", english},
        {"LANG=fr_FR.UTF-8 LC_MESSAGES=en_GB.UTF-8", english},
        {"LANG=en_US.UTF-8 LC_MESSAGES=fr_FR.UTF-8", french},
        {"LC_ALL=fr_FR.UTF-8 LC_MESSAGES=en_US.UTF-8", french},
        // Qt reads LANGUAGE even over the C locale.
        {"LC_ALL=C LANGUAGE=en", english},
    };
    for (const Case& c : cases) {
        const QStringList said = startedWith(QString::fromLatin1(c.environment));
        ASSERT_EQ(said.size(), 3) << c.environment;
        EXPECT_EQ(said.at(0).toStdString(), c.said.language) << c.environment;
        EXPECT_EQ(said.at(1).toStdString(), c.said.quitter) << c.environment;
        EXPECT_EQ(said.at(2).toStdString(), c.said.gagne) << c.environment;
    }
}

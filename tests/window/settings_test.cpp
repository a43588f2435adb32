// What single-station play remembers between runs, in a settings file of the test's own.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "support/window.h"
#include "window/pictures.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

struct Settings : ::testing::Test {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("aligno.ini"));
    std::unique_ptr<Window> window;

    Ui& p() { return window->ui; }
    Window& w() { return *window; }
    // A new run of the program, on the same settings file.
    void run() {
        window.reset();
        WindowOptions options = testOptions(dir.path());
        options.reglages = file;
        window = std::make_unique<Window>(options);
    }
    void choosePseudos(const QString& verts, const QString& rouges) {
        w().dialogs->typeText(verts);
        w().dialogs->typeText(rouges);
        w().clickMenu(p().menpseudos);
    }
    void write(const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes() {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void expectDefaults() {
        EXPECT_EQ(p().pseudoV->text(), "");
        EXPECT_EQ(p().pseudoR->text(), "");
        EXPECT_TRUE(p().mendeuxjoueurs->isChecked());
        EXPECT_FALSE(p().menanalyse->isChecked());
        EXPECT_FALSE(p().mencontrastes->isChecked());
    }
};

} // namespace

TEST_F(Settings, ChoicesOfSingleStationPlaySurviveARestart) {
    run();
    expectDefaults();
    choosePseudos(QStringLiteral("Alice"), QStringLiteral("Bob"));
    w().clickMenu(p().menanalyse);
    w().clickMenu(p().mencontrastes);
    ASSERT_TRUE(p().mensons->isChecked());
    w().clickMenu(p().mensons);
    run();
    EXPECT_FALSE(p().mensons->isChecked());
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    EXPECT_EQ(p().pseudoR->text(), "Bob");
    EXPECT_EQ(p().Paneljeton->caption(), QStringLiteral("              Alice  COMMENCE"));
    EXPECT_TRUE(p().mendeuxjoueurs->isChecked());
    EXPECT_TRUE(p().menanalyse->isChecked());
    EXPECT_TRUE(p().game.analysisShown());
    EXPECT_TRUE(p().mencontrastes->isChecked());

    w().clickMenu(p().menordinateur[1]);
    QTest::keyClick(&p().window, Qt::Key_A);
    run();
    EXPECT_TRUE(p().menordinateur[1]->isChecked());
    EXPECT_EQ(p().game.adversaire(), Adversaire::moyen);
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    EXPECT_EQ(p().pseudoR->text(), "Ordinateur");
    EXPECT_FALSE(p().game.analysisShown());
}

TEST_F(Settings, TheRedPlayersNameOutlivesTheComputersLevels) {
    run();
    choosePseudos(QStringLiteral("Alice"), QStringLiteral("Éloïse"));
    w().clickMenu(p().menordinateur[0]);
    EXPECT_TRUE(QString::fromUtf8(bytes()).contains(QStringLiteral("pseudoRouges=Éloïse")));
    run();
    EXPECT_EQ(p().pseudoR->text(), "Ordinateur");
    w().clickMenu(p().mendeuxjoueurs);
    EXPECT_EQ(p().pseudoR->text(), QStringLiteral("Éloïse"));
    run();
    EXPECT_EQ(p().pseudoR->text(), QStringLiteral("Éloïse"));
    EXPECT_FALSE(bytes().contains("Ordinateur"));
}

TEST_F(Settings, NeitherScoresNorNetworkPlayAreRemembered) {
    run();
    choosePseudos(QStringLiteral("Alice"), QStringLiteral("Bob"));
    w().clickMenu(p().mengo);
    play(w(), "1212121");
    ASSERT_EQ(p().scoreV->text(), "1");
    w().dialogs->typeText(QStringLiteral("Réseau"));
    w().clickMenu(p().menreseau);
    ASSERT_TRUE(p().isNetwork());
    EXPECT_FALSE(bytes().contains("1212121"));
    EXPECT_FALSE(QString::fromUtf8(bytes()).contains(QStringLiteral("Réseau")));
    run();
    EXPECT_EQ(p().scoreV->text(), "0");
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    EXPECT_TRUE(p().isSingleStation());
}

TEST_F(Settings, WithoutASettingsFileNothingIsWritten) {
    Window plain{dir.path()};
    plain.dialogs->typeText(QStringLiteral("Alice"));
    plain.dialogs->typeText(QStringLiteral("Bob"));
    plain.clickMenu(plain.ui.menpseudos);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

struct Damaged {
    const char* name;
    QByteArray content;
};

// Each file is refused whole, or each of its values is of the wrong type or out of range.
const Damaged damaged[] = {
    {"binary", QByteArray("\x00\xff\xfe[\x01\x02=\x03\n\x7f", 10)},
    {"another program's", "[General]\nwindowGeometry=@ByteArray(\\x1\\xd9\\xd0\\xcb)\ntheme=dark\n"},
    {"wrong types", "[monoposte]\npseudoVerts=a, b\npseudoRouges=@Variant(\\0\\0\\0\\x7f)\nadversaire=3\n"
                    "[options]\nanalyse=1\njetonsContrastes=oui\n"},
    {"out of range", "[monoposte]\npseudoVerts=Onze lettres!\npseudoRouges=\"A\\tB\"\nadversaire=imbattable\n"
                     "[options]\nanalyse=truest\njetonsContrastes=\n"},
    {"unbalanced sections", "[monoposte\npseudoVerts=Alice\n[[options]]]\nanalyse=true\n"},
};

TEST_F(Settings, ADamagedOrForeignFileIsIgnored) {
    for (const Damaged& d : damaged) {
        SCOPED_TRACE(d.name);
        write(d.content);
        run();
        expectDefaults();
        // And the choices made then are remembered all the same.
        choosePseudos(QStringLiteral("Alice"), QStringLiteral("Bob"));
        run();
        EXPECT_EQ(p().pseudoV->text(), "Alice");
        window.reset();
        QFile::remove(file);
    }
}

TEST_F(Settings, GoodValuesBesideDamagedOnesAreKept) {
    write("[monoposte]\npseudoVerts=Alice\npseudoRouges=Onze lettres!\nadversaire=fort\n"
          "[options]\nanalyse=peut-etre\njetonsContrastes=true\n");
    run();
    EXPECT_EQ(p().pseudoV->text(), "Alice");
    EXPECT_TRUE(p().menordinateur[2]->isChecked());
    EXPECT_EQ(p().pseudoR->text(), "Ordinateur");
    EXPECT_FALSE(p().menanalyse->isChecked());
    EXPECT_TRUE(p().mencontrastes->isChecked());
}

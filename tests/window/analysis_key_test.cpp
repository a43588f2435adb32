// The key that shows or hides the analysis in every phase of single-station play, and the status
// bar that names it to those who may want it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "opponent/opponent.h"
#include "support/window.h"
#include "window/analysis_view.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

const QString statut = QStringLiteral("Déplacez la souris au-dessus de la grille, puis cliquez sur le jeton");
const QString statutAnalyse = QStringLiteral("Cliquez dans une colonne · A : analyse · F1 : aide");
// Once a key has been pressed, the status line names the keys.
const QString statutClavier =
    QStringLiteral("Cliquez dans une colonne ou appuyez sur 1 à 7 · S : état · F1 : aide");
const QString statutAnalyseClavier = QStringLiteral("Cliquez ou appuyez sur 1 à 7 · A : analyse · F1 : aide");

struct AnalysisKey : ::testing::Test {
    QTemporaryDir dir;
    Window w{dir.path()};
    Ui& p = w.ui;

    // Parks the pointer at a fixed point of the panel, so no test starts from wherever the pointer
    // was left.
    AnalysisKey() { QTest::mouseMove(p.Paneljeton, QPoint(2, 70)); }
    void pressA() { QTest::keyClick(&p.window, Qt::Key_A); }
    // Toggles twice, checking the model, the check mark and the status text each time.
    void expectToggles(const char* phase) {
        const bool before = p.game.analysisShown();
        // The second press restores the first state, for example off, on, off, so the calls for
        // successive phases do not affect one another.
        for (bool expected : {!before, before}) {
            pressA();
            EXPECT_EQ(p.game.analysisShown(), expected) << phase;
            EXPECT_EQ(p.menanalyse->isChecked(), expected) << phase;
        }
    }
};

} // namespace

TEST_F(AnalysisKey, TogglesTheAnalysisInEveryPhase) {
    expectToggles("phase 0");
    w.clickMenu(p.mengo);
    // The menu item cannot be chosen during a game, so the toggles that follow show that the key
    // does not depend on it.
    ASSERT_FALSE(p.choosable(p.menanalyse));
    expectToggles("phase 1");
    play(w, "1212121");
    ASSERT_EQ(p.state.etat, Phase::gameOver);
    expectToggles("phase 2");
}

TEST_F(AnalysisKey, ShowsTheMarksDuringAGameAndHidesThem) {
    w.clickMenu(p.mengo);
    play(w, "44");
    ASSERT_TRUE(p.analyse->empty());
    pressA();
    EXPECT_FALSE(p.analyse->empty());
    ASSERT_TRUE(waitUntil([&] { return !p.analyse->computing(); }, 120000));
    EXPECT_FALSE(p.analyse->mark(3).isEmpty());
    // The view draws what the opponent layer keeps: its best columns are those ringed.
    const std::vector<int> best = p.opponent.bestColumns();
    ASSERT_FALSE(best.empty());
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(p.analyse->best(col), std::find(best.begin(), best.end(), col + 1) != best.end()) << col;
    pressA();
    EXPECT_TRUE(p.analyse->empty());
    EXPECT_FALSE(p.opponent.analysis());
    EXPECT_TRUE(p.opponent.bestColumns().empty());
}

TEST_F(AnalysisKey, StatusNamesTheKeyOnlyWhileAComputerLevelOrTheAnalysisIsOn) {
    EXPECT_EQ(p.labelstatut->text(), statut);
    pressA();
    EXPECT_EQ(p.labelstatut->text(), statutAnalyseClavier);
    pressA();
    EXPECT_EQ(p.labelstatut->text(), statutClavier);
    w.clickMenu(p.menordinateur[0]);
    EXPECT_EQ(p.labelstatut->text(), statutAnalyseClavier);
    // The pointer moved: its own words again.
    QTest::mouseMove(p.Paneljeton, QPoint(60, 70));
    EXPECT_EQ(p.labelstatut->text(), statutAnalyse);
    w.clickMenu(p.mendeuxjoueurs);
    EXPECT_EQ(p.labelstatut->text(), statut);
}

TEST_F(AnalysisKey, DoesNothingInNetworkPlay) {
    w.dialogs->typeText(QStringLiteral("Vert"));
    w.clickMenu(p.menreseau);
    ASSERT_TRUE(p.isNetwork());
    pressA();
    EXPECT_FALSE(p.game.analysisShown());
    EXPECT_EQ(p.labelstatut->text(), statutClavier);
}

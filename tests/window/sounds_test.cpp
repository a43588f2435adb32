// The drop, win and draw sounds with no sound device at all: offscreen, no sound server.
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include "support/game_history.h"
#include "support/window.h"
#include "window/sounds.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

struct NoDevice : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<Window> window;

    NoDevice() {
        // No sound server to reach, whatever the machine runs.
        qputenv("PULSE_SERVER", QFile::encodeName(dir.filePath(QStringLiteral("pas-de-serveur"))));
        window = std::make_unique<Window>(testOptions(dir.path()));
        QTest::mouseMove(p().Paneljeton, QPoint(2, 70));
    }
    ~NoDevice() override {
        window.reset();
        qunsetenv("PULSE_SERVER");
    }
    Window& w() { return *window; }
    Ui& p() { return window->ui; }
    Sounds& sons() { return *w().pal->findChild<Sounds*>(QStringLiteral("sons")); }
    QAction* mensons() { return p().mensons; }
};

struct Played {
    const char* name;
    const char* columns;
    Phase end;
    const char* board;
};

const Played games[] = {
    {"a move", "4", Phase::inPlay, "       \n       \n       \n       \n       \n   V   \n"},
    {"a win", "1212121", Phase::gameOver, "       \n       \nG      \nGR     \nGR     \nGR     \n"},
    {"a draw", drawnGame, Phase::gameOver, nullptr},
};

} // namespace

TEST_F(NoDevice, EveryMoveAndEveryEndPlaysThroughAsWithoutSound) {
    ASSERT_TRUE(mensons()->isChecked());
    EXPECT_FALSE(sons().loaded()) << "Qt Multimedia is taken into use before the first game";
    for (const Played& g : games) {
        SCOPED_TRACE(g.name);
        if (p().state.etat == Phase::inPlay) w().dialogs->answerYes();
        if (p().state.etat != Phase::noGame) w().clickMenu(p().mengo);
        w().clickMenu(p().menvertsdab);
        w().clickMenu(p().mengo);
        play(w(), g.columns);
        EXPECT_TRUE(sons().loaded());
        EXPECT_EQ(p().state.etat, g.end);
        EXPECT_EQ(p().state.poscoup, std::string(g.columns).size());
        if (g.board) {
            EXPECT_EQ(w().board(), g.board);
        }
    }
}

TEST_F(NoDevice, SonsOffNeverTakesQtMultimediaIntoUse) {
    w().clickMenu(mensons());
    EXPECT_FALSE(mensons()->isChecked());
    EXPECT_FALSE(sons().enabled());
    w().clickMenu(p().mengo);
    play(w(), "1212121");
    EXPECT_EQ(p().state.etat, Phase::gameOver);
    EXPECT_FALSE(sons().loaded());
}

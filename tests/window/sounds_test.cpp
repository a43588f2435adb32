// The drop, win and draw sounds with no sound device at all: offscreen, no sound server.
#include <gtest/gtest.h>

#include <QAction>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <vector>

#include "support/game_history.h"
#include "support/window.h"
#include "game/game.h"
#include "recording_sound_output.h"
#include "window/sound_output.h"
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
    std::optional<Sounds::Sound> last; // the end's sound, after a drop sound for every token
};

const Played games[] = {
    {"a move", "4", Phase::inPlay, "       \n       \n       \n       \n       \n   V   \n", std::nullopt},
    {"a win", "1212121", Phase::gameOver, "       \n       \nG      \nGR     \nGR     \nGR     \n",
     Sounds::Sound::victoire},
    {"a draw", drawnGame, Phase::gameOver, nullptr, Sounds::Sound::egalite},
};

std::vector<Sounds::Sound> sounds(const QSignalSpy& spy) {
    std::vector<Sounds::Sound> out;
    for (const QList<QVariant>& args : spy)
        out.push_back(args.at(0).value<Sounds::Sound>());
    return out;
}

} // namespace

TEST_F(NoDevice, EveryMoveAndEveryEndPlaysThroughAsWithoutSound) {
    ASSERT_TRUE(mensons()->isChecked());
    for (const Played& g : games) {
        SCOPED_TRACE(g.name);
        QSignalSpy spy(&sons(), &Sounds::played);
        if (p().state.etat == Phase::inPlay) w().dialogs->answerYes();
        if (p().state.etat != Phase::noGame) w().clickMenu(p().mengo);
        w().clickMenu(p().menvertsdab);
        w().clickMenu(p().mengo);
        play(w(), g.columns);
        std::vector<Sounds::Sound> expected(std::string(g.columns).size(), Sounds::Sound::pose);
        if (g.last) expected.push_back(*g.last);
        EXPECT_EQ(sounds(spy), expected);
        EXPECT_FALSE(sons().loaded()) << "effects made with no device to play them on";
        EXPECT_EQ(p().state.etat, g.end);
        EXPECT_EQ(p().state.poscoup, std::string(g.columns).size());
        if (g.board) {
            EXPECT_EQ(w().board(), g.board);
        }
        // The end shown again through the history is not heard again.
        if (g.end == Phase::gameOver) {
            spy.clear();
            w().clickPrev();
            w().clickNext();
            EXPECT_TRUE(spy.isEmpty());
        }
    }
}

TEST_F(NoDevice, SonsOffPlaysNothing) {
    QSignalSpy spy(&sons(), &Sounds::played);
    w().clickMenu(mensons());
    EXPECT_FALSE(mensons()->isChecked());
    w().clickMenu(p().mengo);
    play(w(), "1212121");
    EXPECT_EQ(p().state.etat, Phase::gameOver);
    EXPECT_TRUE(spy.isEmpty());
    // And back on, the next game is heard.
    w().clickMenu(p().mengo);
    w().clickMenu(mensons());
    w().clickMenu(p().mengo);
    play(w(), "4");
    EXPECT_EQ(spy.size(), 1);
}

// The output is a module of its own, loaded only when a sound is first wanted: the program's start
// never loads Qt Multimedia, and the module found at its fixed path gives the output's factory.
TEST(SoundModule, LoadsFromItsFixedPathAndGivesTheOutputsFactory) {
    QPluginLoader module(QStringLiteral(ALIGNO_SOUND_MODULE));
    QObject* instance = module.instance();
    ASSERT_NE(instance, nullptr) << module.errorString().toStdString();
    EXPECT_NE(qobject_cast<SoundOutputFactory*>(instance), nullptr);
}

namespace {

struct Heard {
    const char* name;
    std::optional<Outcome> outcome;
    bool enabled;
    std::vector<std::size_t> output; // what the output is told, in order
};

class AMoveShown : public ::testing::TestWithParam<Heard> {};

} // namespace

TEST_P(AMoveShown, PlaysTheDropThenTheEndsSoundOnTheOutput) {
    const Heard& c = GetParam();
    std::vector<std::size_t> played;
    Sounds sons(std::make_unique<RecordingSoundOutput>(played), nullptr);
    sons.setEnabled(c.enabled);
    played.clear();
    Move move{4, 6, Colour::green, PlayedBy::person, c.outcome, true, false};
    sons.moveShown(move);
    EXPECT_EQ(played, c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, AMoveShown,
    ::testing::Values(Heard{"AMove", std::nullopt, true, {0}}, Heard{"AWin", Outcome::greenWon, true, {0, 1}},
                      Heard{"ALoss", Outcome::redWon, true, {0, 1}}, Heard{"ADraw", Outcome::draw, true, {0, 2}},
                      Heard{"SoundsOff", Outcome::greenWon, false, {}}),
    [](const ::testing::TestParamInfo<Heard>& p) { return std::string(p.param.name); });

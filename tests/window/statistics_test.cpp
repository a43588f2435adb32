// The games counted for each opponent in the box "Statistiques", kept in the settings file.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/game_history.h"
#include "support/two_windows.h"
#include "support/window.h"
#include "window/statistics_box.h"
#include "window/token_panel.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// The values are column indices for StatisticsBox::shown, in the order that counts() prints, so
// reordering them changes what the checks read.
enum Column : std::size_t { verts, rouges, nulles, abandons };
// Row indices for shown(): games between two players come first, then the computer's levels from
// débutant up, and network play last.
constexpr std::size_t deuxJoueurs = 0, debutant = 1;

struct Stats : ::testing::Test {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("aligno.ini"));
    std::unique_ptr<Window> window;

    Stats() { run(); }
    Window& w() { return *window; }
    Ui& p() { return window->ui; }
    // A new run of the program, on the same settings file.
    void run() {
        window.reset();
        WindowOptions options = testOptions(dir.path());
        options.reglages = file;
        options.computerDelayMs = 0;
        window = std::make_unique<Window>(options);
        QTest::mouseMove(p().Paneljeton, QPoint(2, 70));
    }
    // From OPTIONS, which a game over leaves out of reach until NOUVELLE PARTIE.
    StatisticsBox* box() { return box(w()); }
    static StatisticsBox* box(Window& in) {
        if (in.ui.state.etat == Phase::gameOver) in.clickMenu(in.ui.mengo);
        in.clickMenu(in.ui.menstatistiques);
        auto* b = in.pal->findChild<StatisticsBox*>(QStringLiteral("statistiques"));
        EXPECT_TRUE(b && b->isVisible());
        return b;
    }
    // Every count of the box, opponent by opponent, as "green/red/drawn/abandoned ...".
    std::string counts() { return counts(w()); }
    static std::string counts(Window& in) {
        StatisticsBox* b = box(in);
        if (!b) return "no box";
        std::string out;
        for (std::size_t a = 0; a < adversairesStatistiques; ++a) {
            for (std::size_t k = 0; k < 4; ++k)
                out += (k ? "/" : "") + b->shown(a, k).toStdString();
            out += a + 1 < adversairesStatistiques ? " " : "";
        }
        b->close();
        return out;
    }
    void start() { w().clickMenu(p().mengo); }
    void abandon() {
        w().dialogs->answerYes();
        w().clickMenu(p().mengo);
    }
};

// One way for a game to end, with the whole table of counts it must leave, so a count that lands
// in a wrong row or column fails too.
struct Ending {
    const char* name;
    std::function<void(Stats&)> play;
    const char* counts; // two players, débutant, moyen, fort, parfait, network
};

// Digits are columns, played in turn with green first. In "1212121" green's moves 1, 3, 5 and 7
// stack four tokens in column 1; in "12121232" red's moves 2, 4, 6 and 8 do so in column 2.
const Ending endings[] = {
    {"green wins", [](Stats& t) { t.start(), play(t.w(), "1212121"); },
     "1/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    {"red wins", [](Stats& t) { t.start(), play(t.w(), "12121232"); },
     "0/1/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    {"a draw", [](Stats& t) { t.start(), play(t.w(), drawnGame); },
     "0/0/1/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    {"an abandon", [](Stats& t) { t.start(), play(t.w(), "44"), t.abandon(); },
     "0/0/0/1 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    {"a game left before its first move", [](Stats& t) { t.start(), t.abandon(); },
     "0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    // The end shown again by the history is the same game.
    {"a win stepped back to and forward again",
     [](Stats& t) { t.start(), play(t.w(), "1212121"), t.w().clickPrev(), t.w().clickNext(); },
     "1/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    {"a won game pasted",
     [](Stats& t) {
         // The pasted moves are a win for green, yet nobody played them here, so no count may
         // change.
         QGuiApplication::clipboard()->setText(QStringLiteral("1212121"));
         QTest::keyClick(t.w().pal.get(), Qt::Key_V, Qt::ControlModifier);
     },
     "0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    {"a game abandoned against débutant",
     [](Stats& t) {
         // The opponent is chosen before the start, and the abandon must then land in the second
         // row. Waiting for offers() lets the computer's reply arrive, so the game is left on the
         // player's turn.
         t.w().clickMenu(t.p().menordinateur[0]);
         t.start();
         ASSERT_TRUE(t.w().dropIn(4));
         ASSERT_TRUE(waitUntil([&] { return t.w().offers(); }, 120000));
         t.abandon();
     },
     "0/0/0/0 0/0/0/1 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    {"a game in play when the window closes",
     [](Stats& t) {
         t.start(), play(t.w(), "4");
         t.w().dialogs->answerYes();
         t.w().pal->close();
     },
     "0/0/0/1 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    // The end of the session runs the leave once more as the program ends.
    {"a game in play when the window closes, then the session ends",
     [](Stats& t) {
         t.start(), play(t.w(), "4");
         t.w().dialogs->answerYes();
         t.w().pal->close();
         t.w().pal->quitterSession();
     },
     "0/0/0/1 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
    {"a game in play when the session ends",
     [](Stats& t) { t.start(), play(t.w(), "4"), t.w().pal->quitterSession(); },
     "0/0/0/1 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0"},
};

} // namespace

// Each row starts without a settings file, so its counts do not depend on the row before. They are
// read in the same run if the window is still open, then again after a restart, which shows that
// they reached the file and were not counted twice.
TEST_F(Stats, EachEndIsCountedOnceForItsOpponentAndKeptOverARestart) {
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        QFile::remove(file);
        run();
        e.play(*this);
        if (p().window.isVisible()) {
            EXPECT_EQ(counts(), e.counts);
        }
        run();
        EXPECT_EQ(counts(), e.counts);
    }
}

// Scores and statistics part ways at a restart: green's win is gone from scoreV but remains in the
// counts, and red's later win is added to it, giving "1/1/0/0".
TEST_F(Stats, TheScoresStillCountTheGamesSinceTheWindowOpened) {
    start();
    play(w(), "1212121");
    run();
    EXPECT_EQ(p().scoreV->text(), "0");
    start();
    play(w(), "12121232");
    EXPECT_EQ(p().scoreR->text(), "1");
    EXPECT_EQ(counts(), "1/1/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0");
}

TEST_F(Stats, EffacerAsksThenClearsEveryCountForGood) {
    start();
    play(w(), "1212121");
    // After a finished game this click only clears the way for a new one; start() then begins it.
    w().clickMenu(p().mengo);
    start();
    play(w(), "44");
    abandon();
    StatisticsBox* b = box();
    auto* effacer = b->findChild<QPushButton*>(QStringLiteral("effacerStatistiques"));
    ASSERT_TRUE(effacer);
    // A refusal must leave both counts at 1; only the second click, answered yes, brings them to
    // 0.
    w().dialogs->answerNo();
    effacer->click();
    EXPECT_EQ(b->shown(deuxJoueurs, verts), "1");
    EXPECT_EQ(b->shown(deuxJoueurs, abandons), "1");
    w().dialogs->answerYes();
    effacer->click();
    EXPECT_EQ(b->shown(deuxJoueurs, verts), "0");
    EXPECT_EQ(b->shown(deuxJoueurs, abandons), "0");
    // The box open follows the games played meanwhile.
    w().clickMenu(p().menvertsdab);
    start();
    play(w(), "1212121");
    EXPECT_EQ(b->shown(deuxJoueurs, verts), "1");
    EXPECT_EQ(b->shown(debutant, verts), "0");
    // The restart destroys the box, so b must not be used after it. One win instead of two shows
    // that the clearing was saved as well as the new game.
    run();
    EXPECT_EQ(counts(), "1/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0");
}

// Two copies of the program on one settings folder: each game is added to the counts the file
// holds, those of the other copy included.
TEST_F(Stats, TwoCopiesOnOneSettingsFileKeepEachOthersGames) {
    WindowOptions options = testOptions(dir.path());
    options.reglages = file;
    options.computerDelayMs = 0;
    Window other(options, QPoint(700, 0));
    QTest::mouseMove(other.ui.Paneljeton, QPoint(2, 70));
    start();
    play(w(), "1212121");
    other.clickMenu(other.ui.mengo);
    play(other, "1212121");
    EXPECT_EQ(counts(other), "2/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0");
    w().clickMenu(p().mengo);
    w().clickMenu(p().menvertsdab);
    start();
    play(w(), "12121232");
    EXPECT_EQ(counts(), "2/1/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0");
    run();
    EXPECT_EQ(counts(), "2/1/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0 0/0/0/0");
}

// Enter answers "Non" to the one question whose "Oui" loses what the program keeps; the game's
// own questions keep "Oui" as theirs.
TEST_F(Stats, EnterAnswersNonOnlyToClearingTheStatistics) {
    using Preferred = Dialogs::Preferred;
    struct Question {
        const char* text;
        std::function<void()> ask;
        Preferred preferred;
    };
    const Question questions[] = {
        {"Effacer les statistiques de toutes les parties ?",
         [&] { box()->findChild<QPushButton*>(QStringLiteral("effacerStatistiques"))->click(); },
         Preferred::non},
        {"ABANDONNER LA PARTIE EN COURS ?", [&] { start(), play(w(), "4"), w().clickMenu(p().mengo); },
         Preferred::oui},
        {"Abandonner la partie en cours ?", [&] { start(), play(w(), "4"), w().pal->close(); },
         Preferred::oui},
    };
    for (const Question& q : questions) {
        run();
        w().dialogs->answerNo();
        q.ask();
        ASSERT_FALSE(w().dialogs->shown().empty()) << q.text;
        const ScriptedDialogs::Shown& shown = w().dialogs->shown().back();
        EXPECT_EQ(shown.text, q.text);
        EXPECT_EQ(shown.preferred, q.preferred) << q.text;
    }
}

namespace {

struct NetworkStats : TwoWindows {
    // Each copy drops in turn, once the other has seen the last move.
    void playBoth(const std::string& columns, bool greenFirst = true) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // With greenFirst, even moves are green's; without it the comparison flips and move 0
            // goes to red. Waiting for offers() is needed since a move reaches the other copy only
            // after a while.
            Window& mover = (i % 2 == 0) == greenFirst ? green : red;
            ASSERT_TRUE(waitUntil([&] { return mover.offers(); })) << i;
            ASSERT_TRUE(mover.dropIn(columns[i] - '0')) << i;
        }
    }
};

} // namespace

// The box is out of reach in network play (OPTIONS is): it is read once the partner has gone.
TEST_F(NetworkStats, AGameWonAndAGameLeftByThePartnerCountForNetworkPlay) {
    pair();
    playBoth("1212121");
    // Green made the seventh and winning move, so red learns of the end later and has to be waited
    // for.
    ASSERT_TRUE(waitUntil([&] { return red.ui.state.etat == Phase::gameOver; }));
    // The next game starts at once, red first; red leaves after green's answer.
    green.clickMenu(green.ui.mengo);
    red.clickMenu(red.ui.mengo);
    playBoth("44", false);
    ASSERT_TRUE(waitUntil([&] { return red.offers(); }));
    // Both answers are prepared before the close: red's for the question on leaving, green's for
    // the message that comes up during the wait below.
    red.dialogs->answerYes();
    green.dialogs->acknowledge();
    EXPECT_TRUE(red.pal->close());
    // Green's return to single-station play is the sign that it has noticed the leave, and it
    // brings OPTIONS back within reach.
    ASSERT_TRUE(waitUntil([&] { return green.ui.menmonoposte->isChecked(); }));
    green.clickMenu(green.ui.menstatistiques);
    auto* box = green.pal->findChild<StatisticsBox*>(QStringLiteral("statistiques"));
    ASSERT_TRUE(box);
    // Network play is the last row. Green's box must show one win and one abandon there, and
    // nothing in the row of two players at one station.
    const std::size_t reseau = adversairesStatistiques - 1;
    EXPECT_EQ(box->shown(reseau, verts), "1");
    EXPECT_EQ(box->shown(reseau, abandons), "1");
    EXPECT_EQ(box->shown(deuxJoueurs, verts), "0");
    EXPECT_EQ(box->shown(deuxJoueurs, abandons), "0");
}

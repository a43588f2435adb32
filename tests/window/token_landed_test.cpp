/*
 * Checks that a window reports landed tokens alike whether clicks, keys, the computer or a paired
 * window play them. Each case starts a recorder on one window's moveShown signal, then has green
 * and red drop into column 4. The test body compares the record with one fixed pair of events, in
 * which only the kind of player varies.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <array>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "rules/gestion_jeu.h"
#include "support/two_windows.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::test;

namespace {

// One "a token landed" as the window under test heard it, with the counters at that moment.
struct Landed {
    int column, row;
    Colour colour;
    PlayedBy by;
    // Read inside the slot, so they show whether the state was already updated when the signal
    // came.
    int nbcoupsV, nbcoupsR, poscoup;
    bool operator==(const Landed&) const = default;
};

void PrintTo(const Landed& l, std::ostream* os) {
    *os << "(" << l.column << "," << l.row << " colour " << int(l.colour) << " by " << int(l.by) << " V"
        << l.nbcoupsV << " R" << l.nbcoupsR << " at " << l.poscoup << ")";
}

struct Heard {
    explicit Heard(const Ui& p) {
        QObject::connect(&p.window, &Tpal::moveShown, &p.window, [this, &p](const Move& m) {
            events.push_back(
                {m.column, m.row, m.colour, m.by, p.state.nbcoupsV, p.state.nbcoupsR, p.state.poscoup});
        });
    }
    std::vector<Landed> events;
};

// Two windows on one folder; the one under test is `heard`, which green and red play on as the
// case says.
struct Players : TwoWindows {
    // The slot keeps the recorder's address and stays connected as long as the window lives, so
    // call listen once per test.
    std::unique_ptr<Heard> heard;
    void listen(const Window& w) { heard = std::make_unique<Heard>(w.ui); }
    void key(Window& w, Qt::Key k) { QTest::keyClick(&w.ui.window, k); }
    void dropWithKeys(Window& w, int column) {
        while (w.column() < column)
            key(w, Qt::Key_Right);
        while (w.column() > column)
            key(w, Qt::Key_Left);
        key(w, Qt::Key_Return);
    }
    // Paired, green then red drop into column 4, each on its own window; `listener` hears both.
    void playPaired(const Window& listener) {
        pair();
        listen(listener);
        ASSERT_TRUE(green.dropIn(4));
        // Green's move reaches the other window later, so red waits until it may play.
        ASSERT_TRUE(waitUntil([&] { return red.offers(); }));
        ASSERT_TRUE(red.dropIn(4));
        ASSERT_TRUE(waitUntil([&] { return heard->events.size() == 2; }));
    }
};

struct Case {
    const char* name;
    std::function<void(Players&)> play; // green then red into column 4, heard by one window
    // As the listening window sees it: the same paired game gives partner, person on red and
    // person, partner on green.
    std::array<PlayedBy, 2> by;
};

struct TokenLanded : Players, ::testing::WithParamInterface<Case> {};

const Case cases[] = {
    {"clicks",
     [](Players& t) {
         t.listen(t.green);
         t.green.clickMenu(t.green.ui.mengo);
         ASSERT_TRUE(t.green.dropIn(4));
         ASSERT_TRUE(t.green.dropIn(4));
     },
     {PlayedBy::person, PlayedBy::person}},
    {"keys",
     [](Players& t) {
         t.listen(t.green);
         t.green.clickMenu(t.green.ui.mengo);
         t.dropWithKeys(t.green, 4);
         t.dropWithKeys(t.green, 4);
     },
     {PlayedBy::person, PlayedBy::person}},
    {"computer",
     [](Players& t) {
         t.listen(t.green);
         t.green.clickMenu(t.green.ui.menordinateur[3]);
         t.green.clickMenu(t.green.ui.mengo);
         ASSERT_TRUE(t.green.dropIn(4));
         // The answer comes later, and the expected events need it in column 4 too.
         ASSERT_TRUE(waitUntil([&] { return t.heard->events.size() == 2; }, 30000));
     },
     {PlayedBy::person, PlayedBy::computer}},
    {"partnerHeardByRed", [](Players& t) { t.playPaired(t.red); }, {PlayedBy::partner, PlayedBy::person}},
    {"partnerHeardByGreen", [](Players& t) { t.playPaired(t.green); }, {PlayedBy::person, PlayedBy::partner}},
};

} // namespace

TEST_P(TokenLanded, SameEventsAndCountersWhoeverPlays) {
    GetParam().play(*this);
    // A failed ASSERT inside play leaves only that function, so the test still gets here.
    ASSERT_NE(heard, nullptr);
    const auto [first, second] = GetParam().by;
    // Rows count downwards: green lands in row 6 and red rests on it in row 5.
    EXPECT_EQ(heard->events, (std::vector<Landed>{{4, 6, Colour::green, first, 1, 0, 1},
                                                  {4, 5, Colour::red, second, 1, 1, 2}}));
}

// GoogleTest puts these names in the test names, so they must be unique, without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Ways, TokenLanded, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

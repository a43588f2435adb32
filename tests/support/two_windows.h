#pragma once

#include <QAction>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "rules/gestion_jeu.h"
#include "support/shared_folder.h"
#include "support/window.h"

namespace aligno::test {

// Green waits as `vert`, red joins as `rouge`; true once both copies are in the first game and
// green's token is offered.
inline bool pairUp(Window& green, Window& red, const QString& vert = QStringLiteral("Alice"),
                   const QString& rouge = QStringLiteral("Bob")) {
    green.dialogs->typeText(vert);
    green.clickMenu(green.ui.menreseau);
    green.dialogs->acknowledge();
    red.dialogs->typeText(rouge);
    red.clickMenu(red.ui.menreseau);
    return waitUntil([&] { return green.ui.state.etat == Phase::inPlay && green.offers(); });
}

// Two copies of the program sharing one temporary folder, side by side so that the test pointer
// reaches the window under it, as a real one does.
struct TwoWindows : ::testing::Test, SharedFolder {
    Window green{dir.path()};
    Window red{dir.path()};

    TwoWindows() {
        green.pal->move(0, 0);
        red.pal->move(420, 0);
    }

    // Chooses RESEAU and gives a pseudo: the first copy waits, the second joins.
    static void reseau(Window& w, const QString& pseudo) {
        w.dialogs->typeText(pseudo);
        w.clickMenu(w.ui.menreseau);
    }

    // Green waits as Alice, red joins as Bob, and both copies are in the first game, green to move.
    void pair() { ASSERT_TRUE(pairUp(green, red)); }

    // Plays columns alternately, starting with `first`, and waits for each move to reach the other
    // copy: both then show the same board and have recorded the same game.
    void playBoth(Window* first, Window* second, const std::string& columns) {
        Window* mover = first;
        Window* other = second;
        for (char c : columns) {
            ASSERT_TRUE(waitUntil([&] { return mover->offers(); })) << "no token offered for column " << c;
            const auto before = nbcoups(other->ui.state);
            ASSERT_TRUE(mover->dropIn(c - '0'));
            ASSERT_TRUE(waitUntil([&] { return nbcoups(other->ui.state) == before + 1; }))
                << "move " << c << " not received";
            EXPECT_EQ(first->board(), second->board());
            EXPECT_EQ(recorded(*first), recorded(*second));
            std::swap(mover, other);
        }
    }

    // The moves of the game in play as a copy recorded them.
    static std::vector<std::string> recorded(const Window& w) {
        const GameState& s = w.ui.state;
        return {s.listejeu.begin(),
                s.listejeu.begin() + std::min<std::ptrdiff_t>(nbcoups(s), std::ssize(s.listejeu))};
    }
};

} // namespace aligno::test

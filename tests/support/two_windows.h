#pragma once

#include <QAction>
#include <QString>
#include <gtest/gtest.h>

#include "support/shared_folder.h"
#include "support/window.h"

namespace aligno::test {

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

    // Green waits as `vert`, red joins as `rouge`, and both copies are in the first game, green to
    // move.
    void pair(const QString& vert = QStringLiteral("Alice"), const QString& rouge = QStringLiteral("Bob")) {
        reseau(green, vert);
        green.dialogs->acknowledge();
        reseau(red, rouge);
        ASSERT_TRUE(waitUntil([&] { return green.ui.state.etat == Phase::inPlay && green.offers(); }));
    }
};

} // namespace aligno::test

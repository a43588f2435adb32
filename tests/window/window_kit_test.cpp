#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include "support/window.h"

using namespace aligno;
using namespace aligno::test;

namespace {

struct Reach {
    const char* name;
    QAction* item;
    bool inPhaseZero;
    bool inPlay;
};

} // namespace

// The kit clicks only what a person could: an item of a menu that cannot be opened is out of reach,
// however deep it sits.
TEST(WindowKit, ReachesOnlyItemsWhoseEveryMenuCanBeOpened) {
    QTemporaryDir dir;
    Window w(dir.path());
    Ui& p = w.ui;
    Ui& o = w.ui;
    const Reach cases[] = {
        {"COMMENCER", p.mengo, true, true},
        {"MONOPOSTE", p.menmonoposte, true, false},
        {"Les ROUGES commencent", p.menrougesdab, true, false},
        {"Adversaire", o.menadversaire->menuAction(), true, false},
        {"Deux joueurs", o.mendeuxjoueurs, true, false},
        {"L'ordinateur (parfait)", o.menordinateur[3], true, false},
        {"Afficher l'analyse", o.menanalyse, true, false},
        {"QUITTER", p.menbye, true, true},
    };
    for (const Reach& c : cases)
        EXPECT_EQ(w.reachable(c.item), c.inPhaseZero) << c.name;
    w.clickMenu(p.mengo);
    ASSERT_FALSE(p.menoptions->menuAction()->isEnabled());
    for (const Reach& c : cases)
        EXPECT_EQ(w.reachable(c.item), c.inPlay) << c.name;

    // A hidden item, or one under a disabled menu bar, cannot be reached either.
    p.menbye->setVisible(false);
    EXPECT_FALSE(w.reachable(p.menbye));
    p.menbye->setVisible(true);
    p.MainMenu1->setEnabled(false);
    EXPECT_FALSE(w.reachable(p.mengo));
    p.MainMenu1->setEnabled(true);
}

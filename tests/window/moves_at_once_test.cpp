// Where the system reports the changes of the shared folder, the two files are read as soon as they
// change: with polls minutes apart, the pairing and every move still come at once.
#include <gtest/gtest.h>

#include <QTimer>
#include <memory>

#include "support/shared_folder.h"
#include "support/two_windows.h"
#include "support/window.h"

using namespace aligno;
using namespace aligno::test;

namespace {

constexpr int farApartMs = 10 * 60 * 1000;

struct MovesAtOnce : ::testing::Test, SharedFolder {
    Window green{testOptions(dir.path(), farApartMs)};
    Window red{testOptions(dir.path(), farApartMs)};
    MovesAtOnce() {
        green.pal->move(0, 0);
        red.pal->move(420, 0);
    }
};

} // namespace

TEST_F(MovesAtOnce, PairingAndMovesArriveLongBeforeThePollsNextTick) {
    ASSERT_TRUE(pairUp(green, red));
    Window* mover = &green;
    Window* other = &red;
    for (char c : std::string("4455661")) {
        ASSERT_TRUE(waitUntil([&] { return mover->offers(); })) << "column " << c;
        const auto before = nbcoups(other->ui.state);
        ASSERT_TRUE(mover->dropIn(c - '0'));
        ASSERT_TRUE(waitUntil([&] { return nbcoups(other->ui.state) == before + 1; })) << "column " << c;
        EXPECT_EQ(green.board(), red.board());
        std::swap(mover, other);
    }
    // The polls keep their own interval.
    EXPECT_EQ(green.ui.network.Timerjeurezo->interval(), farApartMs);
    EXPECT_EQ(red.ui.network.Timerjeurezo->interval(), farApartMs);
}

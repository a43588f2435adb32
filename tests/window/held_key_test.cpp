// A drop key held down on a busy machine, on a real X server: the server's key repeats reach the
// window late, as releases and presses of their own, and still drop one token. Run on a private
// Xvfb display by tests/window/under_xvfb.sh; the test makes the load itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "window/application.h"
#include "window/pal1.h"

using namespace aligno;

namespace {

bool xdotool(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(60000)) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// As many busy processes as the machine has cores, each spinning until the load ends: the state
// in which a held key's repeats reach the program as presses of their own.
class Load {
  public:
    Load() {
        const long n = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
        for (long i = 0; i < n; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                std::atomic<unsigned long> spin{0};
                for (;;)
                    spin.fetch_add(1, std::memory_order_relaxed);
            }
            if (child > 0) children_.push_back(child);
        }
    }
    ~Load() {
        for (pid_t child : children_)
            kill(child, SIGKILL);
        for (pid_t child : children_)
            waitpid(child, nullptr, 0);
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

  private:
    std::vector<pid_t> children_;
};

struct HeldKey : ::testing::TestWithParam<const char*> {};
// Counts the repeats that reached the window as presses of their own: a release and a press with
// one timestamp, neither marked as a repeat.
struct SplitRepeats : QObject {
    int count = 0;
    quint64 released = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyRelease)
            released = k->timestamp();
        else if (!k->isAutoRepeat() && k->timestamp() == released)
            ++count;
        return false;
    }
};

} // namespace

TEST_P(HeldKey, AKeyHeldDownOnABusyMachineDropsOneToken) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool missing";
    QTemporaryDir dir;
    WindowOptions options;
    options.dossier = dir.path();
    Tpal pal(options);
    pal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pal));
    pal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pal));
    QTest::keyClick(&pal, Qt::Key_N, Qt::ControlModifier); // COMMENCER
    ASSERT_EQ(pal.game().state().etat, Phase::inPlay);
    SplitRepeats split;
    pal.installEventFilter(&split);
    ASSERT_TRUE(xdotool({"keydown", QString::fromLatin1(GetParam())}));
    {
        // The repeats come while the machine is busy; the release, once it is not, so that the
        // X server and xdotool answer in time.
        Load load;
        QTest::qWait(2500);
    }
    ASSERT_TRUE(xdotool({"keyup", QString::fromLatin1(GetParam())}));
    QTest::qWait(800);
    EXPECT_EQ(pal.game().state().poscoup, 1) << "tokens dropped by one press of " << GetParam();
    RecordProperty("repeatsAsNewPresses", split.count);
    std::printf("repeats that came as new presses: %d\n", split.count);
}

INSTANTIATE_TEST_SUITE_P(DropKeys, HeldKey, ::testing::Values("space", "4"));

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    identifyApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

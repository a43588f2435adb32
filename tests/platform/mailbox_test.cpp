/*
 * Checks the mailbox through which worker threads hand functions to the interface thread, here the
 * thread running the tests. Workers post through an address, which may outlive the mailbox. Posts
 * run when the interface thread handles its events or calls runWithoutEvents, and those still
 * waiting when the mailbox is destroyed are dropped.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/mailbox.h"
#include "support/wait.h"

using namespace aligno;
using aligno::test::waitUntil;

TEST(Mailbox, PostsFromAWorkerRunOnTheInterfaceThreadInTheirOrder) {
    Mailbox mailbox;
    std::vector<int> ran;
    std::vector<bool> onInterfaceThread;
    std::thread worker([address = mailbox.address(), &ran, &onInterfaceThread] {
        for (int i = 0; i < 3; ++i)
            address.post([i, &ran, &onInterfaceThread] {
                ran.push_back(i);
                onInterfaceThread.push_back(QThread::currentThread() ==
                                            QCoreApplication::instance()->thread());
            });
    });
    worker.join();
    // All three posts have been made by now, yet none has run, because this thread has not handled
    // events since. The vectors need no lock, as only this thread touches them.
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(waitUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onInterfaceThread, (std::vector<bool>{true, true, true}));
}

TEST(Mailbox, APostAfterTheMailboxIsGoneRunsNothing) {
    bool ran = false;
    auto mailbox = std::make_unique<Mailbox>();
    const Mailbox::Address address = mailbox->address();
    // Still pending when the mailbox goes, as no events are handled in between, so it must be
    // dropped like the later one.
    address.post([&] { ran = true; });
    mailbox.reset();
    address.post([&] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

// A detached worker on a slow share: the interface thread has run its posts and let the mailbox
// go, and the worker, posting once more, is the last to let go of the box.
TEST(Mailbox, AWorkerThatOutlivesTheMailboxFreesTheBoxAfterTheInterfaceThreadIsDone) {
    // Thread timing differs from round to round, so repeating gives more interleavings a chance to
    // occur.
    for (int round = 0; round < 20; ++round) {
        auto mailbox = std::make_unique<Mailbox>();
        bool ran = false, late = false;
        std::atomic<bool> gone{false};
        std::thread worker([address = mailbox->address(), &ran, &late, &gone] {
            address.post([&] { ran = true; });
            // Holds the worker until the mailbox is destroyed, so that its second post surely
            // comes afterwards.
            while (!gone.load())
                std::this_thread::yield();
            address.post([&] { late = true; });
        });
        ASSERT_TRUE(waitUntil([&] { return ran; }));
        mailbox.reset();
        gone = true;
        worker.join();
        QCoreApplication::processEvents();
        EXPECT_FALSE(late);
    }
}

TEST(Mailbox, WithoutEventsWaitsForAPostOrGivesUp) {
    Mailbox mailbox;
    EXPECT_FALSE(mailbox.runWithoutEvents(0));
    bool ran = false;
    std::thread worker([address = mailbox.address(), &ran] { address.post([&] { ran = true; }); });
    // The posted function runs inside this call, on this thread, without the event loop.
    EXPECT_TRUE(mailbox.runWithoutEvents(60000));
    worker.join();
    EXPECT_TRUE(ran);
    // The wake left behind finds nothing to run.
    ran = false;
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

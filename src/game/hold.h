#pragma once

#include <QObject>
#include <deque>
#include <functional>

namespace aligno {

// Commands that may not run while the window is busy (a token falling and its move being
// recorded, or any other wait that takes a Hold) wait here and run in the order they were chosen,
// from the event loop, once the last hold is released. A queue rather than one slot: a close
// chosen after "NOUVELLE PARTIE" must neither replace it nor be lost.
class HeldCommands {
  public:
    explicit HeldCommands(QObject* context) : context_(context) {}
    HeldCommands(const HeldCommands&) = delete;
    HeldCommands& operator=(const HeldCommands&) = delete;

    // Holds the commands while it lives; holds nest.
    class Hold {
      public:
        explicit Hold(HeldCommands& commands);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        HeldCommands& commands_;
    };

    bool held() const { return holds_ > 0; }
    // Runs `command` at once when nothing holds. Otherwise queues it, unless the command of the
    // same key already waits (a second click on one item during a fall asks nothing twice).
    void submit(const void* key, std::function<void()> command);
    // Runs when a first hold begins, before anything is held.
    std::function<void()> onHoldBegins;

  private:
    void release();
    void runWaiting();

    struct Waiting {
        const void* key;
        std::function<void()> command;
    };
    QObject* context_;
    int holds_ = 0;
    bool scheduled_ = false;
    bool running_ = false;
    std::deque<Waiting> waiting_;
};

} // namespace aligno

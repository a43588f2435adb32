#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <vector>

namespace aligno {

// What may run while the window waits: a token falling on the board (an animation of its own) or
// a shared file awaited (a nested event loop). The window owns the one hold; network play asks it.
// - Paints and pointer moves run.
// - Drops and history steps are refused while busy().
// - Poll ticks and the computer's results wait while busy(): a tick for the next one, a result
//   until the hold ends.
// - Menu commands and close requests are queued by submit() and run afterwards, in the order they
//   were chosen, from the event loop, once the last scope has ended. A queue rather than one slot:
//   a close chosen after "NOUVELLE PARTIE" must neither replace it nor be lost.
class Hold {
  public:
    explicit Hold(QObject* context) : context_(context) {}
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    enum class Wait { fall, share };
    // Holds while it lives; scopes nest. A fall's scope lives as long as its animation.
    class Scope {
      public:
        Scope(Hold& hold, Wait wait);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Hold& hold_;
        Wait wait_;
    };

    bool held() const { return scopes_ > 0; }
    bool falling() const { return falls_ > 0; }
    // Held, or a shared file's operation that stopped answering in time still runs.
    bool busy() const { return held() || (lingering_ && lingering_()); }
    void setLingering(std::function<bool()> lingering) { lingering_ = std::move(lingering); }

    // Runs `landed` at once when no fall holds; otherwise as the last fall ends, still held, before
    // the commands chosen meanwhile.
    void whenLanded(std::function<void()> landed);

    // Runs `command` at once when nothing holds. Otherwise queues it, unless the command of the
    // same key already waits (a second click on one item during a fall asks nothing twice).
    void submit(const void* key, std::function<void()> command);

  private:
    void release();
    void runWaiting();

    struct Waiting {
        const void* key;
        std::function<void()> command;
    };
    QObject* context_;
    int scopes_ = 0;
    int falls_ = 0;
    std::function<bool()> lingering_;
    bool scheduled_ = false;
    bool running_ = false;
    std::deque<Waiting> waiting_;
    std::vector<std::function<void()>> landed_;
};

} // namespace aligno

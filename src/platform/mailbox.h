#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace aligno {

// The one way work done on a worker thread comes back to the interface thread. A worker posts
// what is to run there; the post goes into a box under a std::mutex, and a byte in a pipe wakes the
// interface thread, which runs the posts in order. ThreadSanitizer sees that order through the
// mutex. A worker may post after the mailbox is gone (a detached one on a hung share): its post is
// then dropped, and nothing runs.
class Mailbox : public QObject {
    Q_OBJECT
  public:
    using Post = std::function<void()>;
    struct Box;

    // What a worker keeps to post with; copies share one box, which lives as long as any of them.
    class Address {
      public:
        Address() = default;
        Address(const Address&) = default;
        Address(Address&&) = default;
        Address& operator=(const Address&) = default;
        Address& operator=(Address&&) = default;
        // May be the last owner of the box, on a worker that outlived the mailbox: it takes the
        // box's lock first, so that the box goes after everything the interface thread did with it.
        ~Address();
        void post(Post p) const;

      private:
        friend class Mailbox;
        std::shared_ptr<Box> box_;
    };

    explicit Mailbox(QObject* parent = nullptr);
    ~Mailbox() override;
    Mailbox(const Mailbox&) = delete;
    Mailbox& operator=(const Mailbox&) = delete;

    // On the interface thread, before the work starts.
    Address address() const;
    // False when no pipe could be made: nothing posted would ever be run.
    bool usable() const { return notifier_ != nullptr; }
    // Without letting events run (the program is ending): waits until something is posted or
    // `ms` have passed, then runs what was posted. False when nothing came in time.
    bool runWithoutEvents(int ms);

  private:
    void collect();

    std::shared_ptr<Box> box_;
    // The box's pipe end, read here rather than in the box: outside its lock, the interface thread
    // touches nothing of a box that a worker may be the last to let go of.
    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace aligno

#include "platform/mailbox.h"

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace aligno {

struct Mailbox::Box {
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<Post> posts; // guarded by mutex
    int readFd = -1;
    int writeFd = -1;

    Box() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            readFd = fds[0];
            writeFd = fds[1];
        }
    }
    ~Box() {
        // The last owner may be a worker: what the interface thread did with the box before it let
        // go (under this lock, in take) comes before the box goes, whichever thread frees it.
        { const std::lock_guard lock(mutex); }
        if (readFd >= 0) ::close(readFd);
        if (writeFd >= 0) ::close(writeFd);
    }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    std::vector<Post> take() {
        std::vector<Post> out;
        const std::lock_guard lock(mutex);
        out.swap(posts);
        return out;
    }
};

Mailbox::Address::~Address() {
    if (box_) {
        const std::lock_guard lock(box_->mutex);
    }
}

void Mailbox::Address::post(Post p) const {
    if (!box_) return;
    int fd = -1;
    {
        const std::lock_guard lock(box_->mutex);
        box_->posts.push_back(std::move(p));
        box_->posted.notify_all();
        fd = box_->writeFd;
    }
    const char wake = 1;
    while (::write(fd, &wake, 1) < 0 && errno == EINTR) {
    }
}

Mailbox::Mailbox(QObject* parent) : QObject(parent), box_(std::make_shared<Box>()), readFd_(box_->readFd) {
    if (readFd_ >= 0) {
        notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &Mailbox::collect);
    }
}

// Posts still to come find a box that nobody collects any more.
Mailbox::~Mailbox() {
    // Before the box, whose pipe it watches, may go.
    delete notifier_;
    box_->take();
}

Mailbox::Address Mailbox::address() const {
    Address a;
    a.box_ = box_;
    return a;
}

bool Mailbox::runWithoutEvents(int ms) {
    std::vector<Post> arrived;
    {
        std::unique_lock lock(box_->mutex);
        if (!box_->posted.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !box_->posts.empty(); }))
            return false;
        arrived.swap(box_->posts);
    }
    // The byte left in the pipe finds nothing: the next collect does nothing.
    for (const Post& p : arrived)
        p();
    return true;
}

void Mailbox::collect() {
    char drain[16];
    while (::read(readFd_, drain, sizeof drain) > 0) {
    }
    for (const Post& p : box_->take())
        p();
}

} // namespace aligno

#include "platform/folder_watch.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace aligno {

// Closed once neither the watch nor the thread that sets it up holds it.
struct FolderWatch::Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {

// An own write whose change has not shown by then never will: the watch was not on yet.
constexpr std::int64_t ownWriteShowsWithinMs = 2000;

} // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {
    clock_.start();
}

void FolderWatch::ownWrite(const QString& name) {
    if (!notifier_ || !names_.contains(name)) return;
    Own& o = own_[name];
    if (clock_.elapsed() - o.at > ownWriteShowsWithinMs) o.count = 0;
    ++o.count;
    o.at = clock_.elapsed();
}

FolderWatch::~FolderWatch() {
    stop();
}

void FolderWatch::stop() {
    delete notifier_;
    notifier_ = nullptr;
    descriptor_.reset();
    folder_.clear();
    names_.clear();
    own_.clear();
}

void FolderWatch::watch(const QString& folder, const QStringList& names) {
    stop();
    if (folder.isEmpty() || names.isEmpty()) return;
    auto descriptor = std::make_shared<Descriptor>();
    descriptor->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor->fd < 0) return;
    folder_ = folder;
    names_ = names;
    descriptor_ = descriptor;
    notifier_ = new QSocketNotifier(descriptor->fd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
    // A thread of its own, never joined: on a hung share it may wait in the kernel for ever.
    std::thread([descriptor, path = QFile::encodeName(folder)] {
        inotify_add_watch(descriptor->fd, path.constData(),
                          IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ONLYDIR);
    }).detach();
}

bool FolderWatch::ours(const QString& name) {
    const auto o = own_.find(name);
    if (o == own_.end() || o->second.count == 0 || clock_.elapsed() - o->second.at > ownWriteShowsWithinMs)
        return false;
    --o->second.count;
    return true;
}

void FolderWatch::readEvents() {
    alignas(inotify_event) char buffer[4096];
    QStringList seen;
    bool overflow = false;
    for (;;) {
        const ssize_t n = ::read(descriptor_->fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_Q_OVERFLOW) overflow = true;
            if (event->len > 0) {
                const QString name = QFile::decodeName(event->name);
                if (names_.contains(name) && !ours(name) && !seen.contains(name)) seen << name;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    // Events lost: any of the files may have changed.
    if (overflow) seen = names_;
    for (const QString& name : seen)
        emit changed(name);
}

} // namespace aligno

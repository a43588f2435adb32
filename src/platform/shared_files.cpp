#include "platform/shared_files.h"

#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "platform/string_list.h"
#include "platform/system_reason.h"

namespace aligno {

// What one worker shares with the interface thread. It outlives both: a worker that answers
// after the SharedFiles is gone still finds it.
struct SharedFiles::Channel {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<Result> result; // guarded by mutex
    // A byte in the pipe wakes the interface thread; it also orders the result before its read.
    int readFd = -1;
    int writeFd = -1;

    Channel() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            readFd = fds[0];
            writeFd = fds[1];
        }
    }
    ~Channel() {
        if (readFd >= 0) ::close(readFd);
        if (writeFd >= 0) ::close(writeFd);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    void deliver(Result r) {
        {
            const std::lock_guard lock(mutex);
            result = std::move(r);
            answered.notify_all();
        }
        const char wake = 1;
        while (::write(writeFd, &wake, 1) < 0 && errno == EINTR) {
        }
    }
};

namespace {

using Result = SharedFiles::Result;
using Outcome = SharedFiles::Outcome;

// Runs one blocking operation and says how it ended, as the caller of the string list would see it.
template <typename Operation> Result outcomeOf(Operation&& operation) {
    try {
        return operation();
    } catch (const FileOpenError& e) {
        return {Outcome::openError, {}, QString::fromStdString(e.what())};
    } catch (const FileDataError& e) {
        return {Outcome::dataError, {}, QString::fromStdString(e.what())};
    } catch (const std::exception& e) {
        return {Outcome::error, {}, QString::fromStdString(e.what())};
    } catch (...) {
        return {Outcome::error, {}, QStringLiteral("Erreur inconnue")};
    }
}

} // namespace

SharedFiles::Operations SharedFiles::fileOperations() {
    return {&StringList::loadFromFile, &StringList::saveToFile};
}

SharedFiles::SharedFiles(int limitMs, Operations operations, QObject* parent)
    : QObject(parent), limitMs_(limitMs), operations_(std::move(operations)),
      channel_(std::make_shared<Channel>()) {
    if (channel_->readFd >= 0) {
        notifier_ = new QSocketNotifier(channel_->readFd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SharedFiles::collect);
    }
}

// A worker still running keeps the channel alive and finds nobody to answer: it is not waited for.
SharedFiles::~SharedFiles() {
    // Before the channel, whose pipe it watches, may go.
    delete notifier_;
}

SharedFiles::Result SharedFiles::load(const QString& path, Waiting waiting) {
    return run(
        [load = operations_.load, path] {
            return outcomeOf([&] { return Result{Outcome::done, load(path), {}}; });
        },
        waiting);
}

SharedFiles::Result SharedFiles::save(const QString& path, const QStringList& lines, Waiting waiting) {
    return run(
        [save = operations_.save, path, lines] {
            return outcomeOf([&] {
                save(path, lines);
                return Result{};
            });
        },
        waiting);
}

SharedFiles::Result SharedFiles::run(std::function<Result()> job, Waiting waiting) {
    if (running_) return {Outcome::busy, {}, {}};
    if (notifier_ == nullptr) return {Outcome::error, {}, systemReason(EMFILE)};
    try {
        std::thread([channel = channel_, job = std::move(job)] { channel->deliver(job()); }).detach();
    } catch (const std::system_error& e) {
        return {Outcome::error, {}, systemReason(e.code().value())};
    }
    running_ = true;
    answer_.reset();

    if (waiting == Waiting::withoutEvents) {
        std::unique_lock lock(channel_->mutex);
        if (!channel_->answered.wait_for(lock, std::chrono::milliseconds(limitMs_),
                                         [&] { return channel_->result.has_value(); }))
            return {Outcome::notAnswering, {}, {}};
        // The byte left in the pipe finds no result: collect() then does nothing.
        Result r = std::move(*channel_->result);
        channel_->result.reset();
        running_ = false;
        return r;
    }

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(limitMs_);
    const QPointer<SharedFiles> alive(this);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    wait_ = &loop;
    // An answer that came before the loop started is already in the pipe: the loop sees it at once.
    loop.exec();
    if (!alive) return {Outcome::notAnswering, {}, {}};
    wait_ = nullptr;
    if (answer_) {
        // Busy until here: a call made from a loop nested above this wait, after the answer came,
        // would otherwise start and take the place of this answer.
        running_ = false;
        Result r = std::move(*answer_);
        answer_.reset();
        return r;
    }
    return {Outcome::notAnswering, {}, {}};
}

void SharedFiles::collect() {
    char drain[16];
    while (::read(channel_->readFd, drain, sizeof drain) > 0) {
    }
    std::optional<Result> r;
    {
        const std::lock_guard lock(channel_->mutex);
        r.swap(channel_->result);
    }
    if (!r) return;
    if (wait_ != nullptr) {
        answer_ = std::make_unique<Result>(std::move(*r));
        wait_->quit();
    } else {
        running_ = false;
        emit answeredLate();
    }
}

} // namespace aligno

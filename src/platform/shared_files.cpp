#include "platform/shared_files.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/string_list.h"
#include "platform/system_reason.h"
#include "platform/texts.h"

namespace aligno {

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
        return {Outcome::error, {}, Texts::tr("Erreur inconnue")};
    }
}

} // namespace

SharedFiles::Operations SharedFiles::fileOperations() {
    return {&StringList::loadFromFile, &StringList::saveToFile};
}

SharedFiles::SharedFiles(int limitMs, Operations operations, QObject* parent)
    : QObject(parent), limitMs_(limitMs), operations_(std::move(operations)) {}

// A worker still running keeps its mailbox's box alive and finds nobody to answer: it is not
// waited for.
SharedFiles::~SharedFiles() = default;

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
    if (!mailbox_.usable()) return {Outcome::error, {}, systemReason(EMFILE)};
    try {
        // The answer runs on the interface thread, and only while this object lives.
        std::thread([mailbox = mailbox_.address(), job = std::move(job), this] {
            mailbox.post([this, r = job()]() mutable { answered(std::move(r)); });
        }).detach();
    } catch (const std::system_error& e) {
        return {Outcome::error, {}, systemReason(e.code().value())};
    }
    running_ = true;
    answer_.reset();
    awaited_ = true;

    if (waiting == Waiting::withoutEvents) {
        if (!mailbox_.runWithoutEvents(limitMs_)) {
            awaited_ = false;
            return {Outcome::notAnswering, {}, {}};
        }
        running_ = false;
        Result r = std::move(*answer_);
        answer_.reset();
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
    awaited_ = false;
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

void SharedFiles::answered(Result r) {
    if (awaited_) {
        answer_ = std::make_unique<Result>(std::move(r));
        awaited_ = false;
        if (wait_ != nullptr) wait_->quit();
    } else {
        running_ = false;
        emit answeredLate();
    }
}

} // namespace aligno

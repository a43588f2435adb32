#include "platform/hold.h"

#include <algorithm>
#include <utility>

namespace aligno {

Hold::Scope::Scope(Hold& hold, Wait wait) : hold_(hold), wait_(wait) {
    ++hold_.scopes_;
    if (wait_ == Wait::fall) ++hold_.falls_;
}

Hold::Scope::~Scope() {
    if (wait_ == Wait::fall && --hold_.falls_ == 0)
        for (const auto& landed : std::exchange(hold_.landed_, {}))
            landed();
    hold_.release();
}

void Hold::whenLanded(std::function<void()> landed) {
    if (falling())
        landed_.push_back(std::move(landed));
    else
        landed();
}

void Hold::submit(const void* key, std::function<void()> command) {
    if (!held() && !running_) {
        command();
        return;
    }
    if (std::any_of(waiting_.begin(), waiting_.end(), [key](const Waiting& w) { return w.key == key; }))
        return;
    waiting_.push_back({key, std::move(command)});
}

void Hold::release() {
    if (--scopes_ > 0 || waiting_.empty() || scheduled_ || running_) return;
    // Never from inside the routine that releases the hold: its own bookkeeping ends first.
    scheduled_ = true;
    QMetaObject::invokeMethod(
        context_, [this] { runWaiting(); }, Qt::QueuedConnection);
}

void Hold::runWaiting() {
    scheduled_ = false;
    // A command that opens a box runs a nested loop: the next one waits for it to return.
    running_ = true;
    while (!waiting_.empty() && !held()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        next.command();
    }
    running_ = false;
}

} // namespace aligno

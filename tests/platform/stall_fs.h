#pragma once

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

struct fuse;

namespace aligno::test {

// A FUSE file system that passes every operation through to a folder, and that the test can
// stall, as a network share does when it stops answering: while stalled, every operation waits.
class StallFs {
  public:
    StallFs() = default;
    ~StallFs();
    StallFs(const StallFs&) = delete;
    StallFs& operator=(const StallFs&) = delete;

    // Shows `backing` at `mountPoint`. False when FUSE cannot be used here; why() says so.
    bool mount(const QString& backing, const QString& mountPoint);
    const QString& why() const { return why_; }

    void stall();
    void release();
    // Operations waiting in the stalled file system.
    int held();

    // Called by the file system's operations.
    void gate();
    const std::string& backing() const { return backing_; }

  private:
    void unmount();

    std::string backing_;
    std::string mountPoint_;
    QString why_;
    fuse* fuse_ = nullptr;
    std::thread loop_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stalled_ = false;
    int held_ = 0;
};

} // namespace aligno::test

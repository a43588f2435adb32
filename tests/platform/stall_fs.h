#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // From now on a folder's listing is taken once and shown as it was for `ms`, as sshfs, NFS and
    // SMB clients cache listings: a file created meanwhile stays out of it. 0: never cached.
    void cacheListings(int ms);
    // The names a listing of `path` shows now, taking a new one when the cached one has expired.
    std::vector<std::string> listing(const std::string& path);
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
    int cacheMs_ = 0;
    struct Listing {
        std::chrono::steady_clock::time_point taken;
        std::vector<std::string> names;
    };
    std::map<std::string, Listing> listings_;
};

} // namespace aligno::test

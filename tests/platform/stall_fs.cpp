// Mirrors a backing folder through libfuse and can hold operations at a gate. mount() starts a
// thread that runs the FUSE loop; requests reach the free functions below, which find their
// StallFs through FUSE's private data, pass gate() and then make the matching system call on the
// backing folder. The test's thread and the loop's thread share the stall flag, the count of held
// operations and the cached listings, all under one mutex. FUSE_USE_VERSION has to be defined
// before fuse.h is included, since it selects the API.
#define FUSE_USE_VERSION 35
#include "stall_fs.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <unistd.h>

namespace aligno::test {

namespace {

StallFs& self() {
    return *static_cast<StallFs*>(fuse_get_context()->private_data);
}

// Every operation waits while the file system is stalled, then acts on the backing folder.
std::string real(const char* path) {
    StallFs& fs = self();
    fs.gate();
    return fs.backing() + path;
}

// FUSE expects a negative errno for a failure, and the byte count for a read or write. The system
// call must be the last thing done before this, or errno could change.
int result(long r) {
    return r < 0 ? -errno : static_cast<int>(r);
}

void* init(fuse_conn_info*, fuse_config* cfg) {
    // Nothing cached in the kernel: every access reaches the file system.
    cfg->attr_timeout = 0;
    cfg->entry_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->direct_io = 1;
    // Without this, libfuse renames a deleted file that is still open to a hidden name, which
    // would then show up in the backing folder.
    cfg->hard_remove = 1;
    // What init returns replaces the private data, so self() depends on this being the same
    // pointer.
    return fuse_get_context()->private_data;
}

int getattr(const char* path, struct stat* st, fuse_file_info* fi) {
    const std::string p = real(path);
    // With an open handle, the descriptor still reaches the file after a rename or an unlink.
    return result(fi != nullptr ? ::fstat(static_cast<int>(fi->fh), st) : ::lstat(p.c_str(), st));
}

int readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
    const std::string p = real(path);
    // listing() gives no names for a folder it cannot open; this check reports the error instead
    // of an empty folder.
    if (::access(p.c_str(), R_OK | X_OK) != 0) return -errno;
    for (const std::string& name : self().listing(p))
        fill(buf, name.c_str(), nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    return 0;
}

int open(const char* path, fuse_file_info* fi) {
    const std::string p = real(path);
    const int fd = ::open(p.c_str(), fi->flags);
    if (fd < 0) return -errno;
    // The descriptor travels in fh to the later operations on this handle, until release closes
    // it.
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int create(const char* path, mode_t mode, fuse_file_info* fi) {
    const std::string p = real(path);
    const int fd = ::open(p.c_str(), fi->flags | O_CREAT, mode);
    if (fd < 0) return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int read(const char* path, char* buf, size_t size, off_t offset, fuse_file_info* fi) {
    // Called only for its wait at the gate; the descriptor already identifies the file.
    real(path);
    return result(::pread(static_cast<int>(fi->fh), buf, size, offset));
}

int write(const char* path, const char* buf, size_t size, off_t offset, fuse_file_info* fi) {
    real(path);
    return result(::pwrite(static_cast<int>(fi->fh), buf, size, offset));
}

int truncate(const char* path, off_t size, fuse_file_info* fi) {
    const std::string p = real(path);
    return result(fi != nullptr ? ::ftruncate(static_cast<int>(fi->fh), size) : ::truncate(p.c_str(), size));
}

int chmod(const char* path, mode_t mode, fuse_file_info* fi) {
    const std::string p = real(path);
    return result(fi != nullptr ? ::fchmod(static_cast<int>(fi->fh), mode) : ::chmod(p.c_str(), mode));
}

int rename(const char* from, const char* to, unsigned int flags) {
    // Plain rename() cannot honour flags such as "do not replace", so they are refused rather than
    // ignored.
    if (flags != 0) return -EINVAL;
    const std::string f = real(from);
    // Built without real(), so that one rename passes the gate only once.
    const std::string t = self().backing() + to;
    return result(::rename(f.c_str(), t.c_str()));
}

int unlink(const char* path) {
    const std::string p = real(path);
    return result(::unlink(p.c_str()));
}

int fsync(const char* path, int, fuse_file_info* fi) {
    real(path);
    return result(::fsync(static_cast<int>(fi->fh)));
}

int release(const char*, fuse_file_info* fi) {
    ::close(static_cast<int>(fi->fh));
    return 0;
}

// Operations left null here, such as mkdir, are answered by libfuse with ENOSYS.
const fuse_operations operations = [] {
    fuse_operations o{};
    o.init = init;
    o.getattr = getattr;
    o.readdir = readdir;
    o.open = open;
    o.create = create;
    o.read = read;
    o.write = write;
    o.truncate = truncate;
    o.chmod = chmod;
    o.rename = rename;
    o.unlink = unlink;
    o.fsync = fsync;
    o.release = release;
    return o;
}();

} // namespace

bool StallFs::mount(const QString& backing, const QString& mountPoint) {
    backing_ = QFile::encodeName(backing).toStdString();
    mountPoint_ = QFile::encodeName(mountPoint).toStdString();
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        why_ = QStringLiteral("/dev/fuse cannot be used: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Unmounted by fusermount3 even if the test dies with the file system mounted.
    char name[] = "aligno-stall";
    char option[] = "-o";
    char autoUnmount[] = "auto_unmount";
    char* argv[] = {name, option, autoUnmount, nullptr};
    fuse_args args = FUSE_ARGS_INIT(3, argv);
    fuse_ = fuse_new(&args, &operations, sizeof operations, this);
    fuse_opt_free_args(&args);
    if (fuse_ == nullptr) {
        why_ = QStringLiteral("fuse_new failed");
        return false;
    }
    if (fuse_mount(fuse_, mountPoint_.c_str()) != 0) {
        fuse_destroy(fuse_);
        // Null makes unmount() return at once, as there is no thread to join.
        fuse_ = nullptr;
        why_ = QStringLiteral("this machine does not let the tests mount a FUSE file system");
        return false;
    }
    // fuse_loop serves one request at a time, so an operation held at the gate keeps the following
    // ones queued behind it.
    loop_ = std::thread([f = fuse_] { fuse_loop(f); });
    return true;
}

StallFs::~StallFs() {
    unmount();
}

void StallFs::unmount() {
    if (fuse_ == nullptr) return;
    // Must come first: an operation still held at the gate would keep the loop from ending, and
    // join() would wait for ever.
    release();
    fuse_exit(fuse_);
    // Unmounting ends the loop's wait for the next request.
    fuse_unmount(fuse_);
    loop_.join();
    fuse_destroy(fuse_);
    fuse_ = nullptr;
}

void StallFs::cacheListings(int ms) {
    const std::lock_guard lock(mutex_);
    cacheMs_ = ms;
    listings_.clear();
}

// The folder is read without the lock, so a slow read does not block stall() or release(). With
// 500 ms, a listing taken at 0 is served at 499 and read again at 500.
std::vector<std::string> StallFs::listing(const std::string& path) {
    const auto now = std::chrono::steady_clock::now();
    {
        const std::lock_guard lock(mutex_);
        const auto cached = listings_.find(path);
        if (cacheMs_ > 0 && cached != listings_.end() &&
            now - cached->second.taken < std::chrono::milliseconds(cacheMs_))
            return cached->second.names;
    }
    std::vector<std::string> names;
    if (DIR* d = ::opendir(path.c_str())) {
        while (const dirent* e = ::readdir(d))
            names.emplace_back(e->d_name);
        ::closedir(d);
    }
    const std::lock_guard lock(mutex_);
    if (cacheMs_ > 0) listings_[path] = Listing{now, names};
    return names;
}

// Holds only operations that reach the gate from now on; those already past it carry on.
void StallFs::stall() {
    const std::lock_guard lock(mutex_);
    stalled_ = true;
}

void StallFs::release() {
    const std::lock_guard lock(mutex_);
    stalled_ = false;
    changed_.notify_all();
}

int StallFs::held() {
    const std::lock_guard lock(mutex_);
    return held_;
}

// When not stalled, the wait returns without giving up the lock, so held() never sees a passing
// operation counted.
void StallFs::gate() {
    std::unique_lock lock(mutex_);
    ++held_;
    changed_.wait(lock, [&] { return !stalled_; });
    --held_;
}

} // namespace aligno::test

#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace aligno::test {

// A file system of a few pages on a temporary folder, that the test can fill: a full disk. Only
// where the test may mount one (root); mounted says so.
struct SmallDisk {
    QTemporaryDir dir;
    bool mounted = false;

    SmallDisk() {
        mounted = dir.isValid() && ::mount("tmpfs", native(dir.path()).constData(), "tmpfs",
                                           MS_NOSUID | MS_NODEV, "size=64k,mode=0777") == 0;
    }
    ~SmallDisk() {
        if (mounted) ::umount2(native(dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // From now on nothing can be written there: a read-only file system. True once remounted.
    bool makeReadOnly() const {
        return mounted && ::mount(nullptr, native(dir.path()).constData(), nullptr,
                                  MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }
    // Writable again.
    bool makeWritable() const {
        return mounted && ::mount(nullptr, native(dir.path()).constData(), nullptr,
                                  MS_REMOUNT | MS_NOSUID | MS_NODEV, "size=64k,mode=0777") == 0;
    }

    // A file that grows until no block is left. True once the disk is full.
    bool fill() const {
        const int fd =
            ::open(native(path("plein")).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const char block[512] = {};
        ssize_t n = 0;
        while ((n = ::write(fd, block, sizeof block)) > 0) {
        }
        const bool full = n < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

  private:
    static QByteArray native(const QString& p) { return QFile::encodeName(p); }
};

} // namespace aligno::test

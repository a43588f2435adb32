#include "platform/string_list.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_reason.h"
#include "platform/texts.h"

namespace aligno::StringList {

namespace {

QString systemText() {
    return systemReason(errno);
}

std::string message(const QString& what, const QString& path, const QString& why) {
    // Spelt out: lupdate loses the class of Texts::tr in a function that returns a std::string.
    return QCoreApplication::translate("Aligno", "%1 « %2 » : %3").arg(what, path, why).toStdString();
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A sticky folder, or a share that will not let one account replace another's file.
bool refusedByFolder(int error) {
    return error == EPERM || error == EACCES;
}

// A new shared file is as writable as the folder it sits in, whatever the umask of the account
// that makes it: the other account of a folder both may write must be able to save into it.
mode_t newFileMode(const QByteArray& folder) {
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0) return 0644;
    return st.st_mode & 0666;
}

// A full disk or quota: no room for a second copy of the file.
bool noRoom(int error) {
    return error == ENOSPC || error == EDQUOT;
}

// Creates a new hidden file beside the target; its mode is set once it is open.
int openTemporary(const QByteArray& folder, const QByteArray& name, QByteArray& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + "/." + name + "." + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes over the file itself when it cannot be replaced: never through a symbolic link, never
// into anything but a regular file. A reader can meet the file half-written. Returns the reason
// of a failure, or a null text.
QString writeInPlace(const QByteArray& target, const QByteArray& bytes, mode_t newMode) {
    constexpr int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // No O_CREAT on an existing file: a sticky folder may refuse it for another account's file.
    int raw = ::open(target.constData(), flags);
    const bool created = raw < 0 && errno == ENOENT;
    if (created) raw = ::open(target.constData(), flags | O_CREAT | O_EXCL, 0666);
    Descriptor fd(raw);
    if (fd.get() < 0) return systemText();
    if (created) ::fchmod(fd.get(), newMode);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return systemText();
    if (!S_ISREG(st.st_mode)) return Texts::tr("ce n'est pas un fichier ordinaire");
    if (!writeAll(fd.get(), bytes) || ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
        return systemText();
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return systemText();
    if (::close(fd.release()) != 0) return systemText();
    return {};
}

} // namespace

QStringList fromBytes(const QByteArray& raw) {
    QByteArray bytes = raw;
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) bytes.truncate(nul);
    QStringDecoder decode("windows-1252");
    const QString text = decode(bytes);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = text.at(i);
        if (ch == u'\r' || ch == u'\n') {
            lines.append(text.mid(start, i - start));
            if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

QStringList loadFromFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking so that a FIFO planted under the name cannot hang the program.
    Descriptor fd(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        throw FileOpenError(message(Texts::tr("Impossible d'ouvrir le fichier"), path, systemText()));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw FileError(message(Texts::tr("Impossible de lire le fichier"), path, systemText()));
    if (!S_ISREG(st.st_mode))
        throw FileDataError(message(Texts::tr("Impossible de lire le fichier"), path,
                                    Texts::tr("ce n'est pas un fichier ordinaire")));
    if (st.st_size > maxFileSize)
        throw FileDataError(
            message(Texts::tr("Impossible de lire le fichier"), path, Texts::tr("fichier trop volumineux")));
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError(message(Texts::tr("Impossible de lire le fichier"), path, systemText()));
        }
        if (got == 0) break;
        bytes.append(buffer, got);
        // The file may grow while it is read: never take in more than the limit.
        if (bytes.size() > maxFileSize)
            throw FileDataError(message(Texts::tr("Impossible de lire le fichier"), path,
                                        Texts::tr("fichier trop volumineux")));
    }
    return fromBytes(bytes);
}

QByteArray toBytes(const QStringList& lines) {
    QStringEncoder encode("windows-1252");
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool encodable(const QString& text) {
    QStringEncoder encode("windows-1252", QStringConverter::Flag::Stateless);
    (void)encode.encode(text).operator QByteArray();
    return !encode.hasError();
}

void saveToFile(const QString& path, const QStringList& lines) {
    const QByteArray bytes = toBytes(lines);
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    const auto failed = [&](const QString& why) {
        return FileError(message(Texts::tr("Impossible d'enregistrer le fichier"), path, why));
    };
    struct stat old {};
    const bool replacesFile = ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    // Content no longer than the file's own fits in the room the file already takes.
    const bool fitsInPlace = replacesFile && bytes.size() <= old.st_size;
    QByteArray temp;
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const mode_t newMode = newFileMode(folder);
    // Where the folder refuses the second copy, or has no room for it, the file is written over.
    const auto inPlaceAfter = [&](int error, bool folderMayRefuse) {
        if (!(folderMayRefuse && refusedByFolder(error)) && !(noRoom(error) && fitsInPlace))
            throw failed(systemReason(error));
        if (const QString why = writeInPlace(target, bytes, newMode); !why.isNull()) throw failed(why);
    };
    Descriptor fd(openTemporary(folder, QFile::encodeName(info.fileName()), temp));
    if (fd.get() < 0) {
        inPlaceAfter(errno, true);
        return;
    }
    // The file keeps its permission bits, so that the other account of a shared folder can still
    // write it.
    ::fchmod(fd.get(), replacesFile ? old.st_mode & 0777 : newMode);
    int error = 0;
    if (!writeAll(fd.get(), bytes) || (::fsync(fd.get()) != 0 && errno != EINVAL)) error = errno;
    if (::close(fd.release()) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temp.constData());
        inPlaceAfter(error, false);
        return;
    }
    // rename() replaces a symbolic link itself, never the file it points to.
    if (::rename(temp.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(temp.constData());
        inPlaceAfter(error, true);
    }
}

} // namespace aligno::StringList

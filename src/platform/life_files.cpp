#include "platform/life_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "platform/string_list.h"

namespace aligno {

LifeFiles::LifeFiles(QStringList rootMarks, QObject* parent)
    : QObject(parent), rootMarks_(std::move(rootMarks)) {}

LifeFiles::~LifeFiles() = default;

namespace {

// A file's modification time as the folder's server gives it, in ms since the epoch; none when it
// cannot be read. Read by stat rather than as a local date: that would go through the C library's
// time zone, whose state the workers of two copies in one process would share.
std::optional<std::int64_t> modifiedMs(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

} // namespace

LifeFiles::Look LifeFiles::run(const Job& job, const QStringList& rootMarks) {
    Look look;
    const QDir folder(job.folder);
    if (job.write) {
        look.wrote = true;
        try {
            const QString path = folder.filePath(job.write->first);
            StringList::saveToFile(path, job.write->second);
            // Readable by all, writable by its owner only, whatever the umask, the folder's mode or
            // the bits an earlier file of that name had.
            const QByteArray native = QFile::encodeName(path);
            if (::chmod(native.constData(), 0644) != 0) throw std::runtime_error(std::strerror(errno));
        } catch (const std::exception& e) {
            look.written = false;
            look.writeError = QString::fromStdString(e.what());
        }
    }
    for (const QString& name : job.remove) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        if (::unlink(path.constData()) == 0 || errno == ENOENT) look.removed.append(name);
    }
    // QDir lists through readdir and a stat of each entry: nothing is opened but the folder.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    look.listed = folder.exists();
    for (const QFileInfo& e : entries) {
        look.names.append(e.fileName());
        if (const auto ms = modifiedMs(e.absoluteFilePath())) look.modified[e.fileName()] = *ms;
        if (!job.wanted || !job.wanted(e.fileName())) continue;
        try {
            look.files.push_back({e.fileName(), StringList::loadFromFile(e.absoluteFilePath())});
        } catch (const std::exception&) {
            // Missing since the listing, half-written, or not a file: not a sign of life this time.
            const QByteArray native = QFile::encodeName(e.absoluteFilePath());
            if (e.isFile() && ::access(native.constData(), R_OK) != 0 && errno == EACCES)
                look.unreadable.append(e.fileName());
        }
    }
    for (const QString& name : job.timed)
        if (look.modified.count(name) == 0)
            if (const auto ms = modifiedMs(folder.filePath(name))) look.modified[name] = *ms;
    QDir above(job.folder);
    while (above.cdUp()) {
        for (const QString& mark : rootMarks)
            if (QFileInfo::exists(above.filePath(mark))) look.names.append(mark);
        if (above.isRoot()) break;
    }
    return look;
}

bool LifeFiles::start(Job job, std::function<void(Look)> done) {
    if (running_ || !mailbox_.usable()) return false;
    try {
        std::thread([mailbox = mailbox_.address(), job = std::move(job), marks = rootMarks_, this] {
            mailbox.post([this, look = run(job, marks)]() mutable {
                running_ = false;
                // Taken out first: the callback may start the next job.
                auto answer = std::exchange(done_, {});
                if (answer) answer(std::move(look));
            });
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    // The answer cannot overtake these assignments: it runs only once this thread returns to its
    // events or waits on the mailbox.
    running_ = true;
    done_ = std::move(done);
    return true;
}

bool LifeFiles::removeNow(const QString& folder, const QStringList& names, int ms) {
    if (running_) {
        // The job under way ends first: it may be writing the very file.
        if (!mailbox_.runWithoutEvents(ms)) return false;
    }
    bool removed = false;
    if (!start({folder, std::nullopt, names, {}, {}},
               [&](Look look) { removed = look.removed.size() == names.size(); }))
        return false;
    return mailbox_.runWithoutEvents(ms) && removed;
}

QString bootId() {
    static const QString id = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.read(64)).trimmed() : QString();
    }();
    return id;
}

bool processEnded(const QString& boot, qint64 pid) {
    // Another boot id may mean another machine, where the pid proves nothing. Zero and negative
    // pids would address process groups.
    if (boot.isEmpty() || pid <= 0 || boot != bootId()) return false;
    // Signal 0 only tests for existence. EPERM means the process lives under another account, so
    // only ESRCH counts as ended.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace aligno

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/mailbox.h"

namespace aligno {

// The small files that copies in network play keep beside the shared files (their signs of life),
// handled off the interface thread: a stalled share never freezes the window nor delays a move.
// Each look is one job on a worker of its own, which may outlive this object on a hung share; its
// answer comes back through the mailbox, on the interface thread, to the callback given. One job
// at a time: a look asked for while one runs is not started (the next one will do).
class LifeFiles : public QObject {
    Q_OBJECT
  public:
    struct Job {
        QString folder;
        // This copy's own file, written whole (the string list's format) before the look.
        std::optional<std::pair<QString, QStringList>> write;
        // Files removed before the look (names in the folder).
        QStringList remove;
        // The names in the folder whose content is read (each at most the string list's limit).
        std::function<bool(const QString& name)> wanted;
        // Names whose time is taken even when the listing does not show them (a cached one).
        QStringList timed;
    };
    struct File {
        QString name;
        QStringList lines;
    };
    struct Look {
        bool listed = false;     // the folder could be listed
        QStringList names;       // every entry of the folder, hidden ones included, and the marks of a
                                 // synchronised tree found in the folders above it
        std::vector<File> files; // the wanted ones that could be read
        bool wrote = false;      // a write was asked for
        bool written = true;     // the write asked for, if any, was done
        QString writeError;      // else why not
        QStringList removed;     // the names removed, or already missing
        // The time of each entry of the folder as listed, ms since the epoch, by name: the server's
        // clock, to compare with each other only.
        std::map<QString, qint64> modified;
        QStringList unreadable; // wanted ones listed but refused to this copy (their permissions)
    };

    // `rootMarks`: names looked for in every folder above the folder, up to the root.
    explicit LifeFiles(QStringList rootMarks, QObject* parent = nullptr);
    ~LifeFiles() override;
    LifeFiles(const LifeFiles&) = delete;
    LifeFiles& operator=(const LifeFiles&) = delete;

    // Starts a job; false when one still runs or no worker could start.
    bool start(Job job, std::function<void(Look)> done);
    bool busy() const { return running_; }

    // For the end of the program, without events: removes the files, waiting at most `ms`.
    bool removeNow(const QString& folder, const QStringList& names, int ms);

    // The job itself, as the worker runs it.
    static Look run(const Job& job, const QStringList& rootMarks);

  private:
    QStringList rootMarks_;
    Mailbox mailbox_;
    bool running_ = false;
    std::function<void(Look)> done_;
};

// The kernel's id of this boot of the machine, or empty where it cannot be read.
QString bootId();
// A process of this machine, written down since its boot, that no longer runs.
bool processEnded(const QString& boot, qint64 pid);

} // namespace aligno

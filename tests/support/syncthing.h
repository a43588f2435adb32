#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <memory>

namespace aligno::test {

// Two real Syncthing instances on 127.0.0.1 keeping two folders in step, one per instance:
// discovery, relays, NAT traversal and usage reporting off, ports free at the moment they are
// chosen, the watcher's delay 1 s (or `watcherDelayS`). start() says why when they cannot run.
class SyncthingPair {
  public:
    explicit SyncthingPair(int watcherDelayS = 1);
    ~SyncthingPair();
    SyncthingPair(const SyncthingPair&) = delete;
    SyncthingPair& operator=(const SyncthingPair&) = delete;

    // Starts both and waits until a file written on one side has reached the other. False, with
    // the reason in `why`, when Syncthing is missing or the two never met.
    bool start(QString& why);
    // The folder each instance keeps, with its trailing separator left off.
    QString folder(int i) const;
    // Until `name` in the other folder holds what it holds in folder `from`, at most `ms`.
    bool carried(int from, const QString& name, int ms) const;
    // What a failed wait needs to be understood: each folder's entries with the content of our own
    // files, and the end of each instance's log.
    QString describe() const;
    // Pauses (or resumes) each instance's connection to the other, as a link that goes down: the
    // folders stay as they are, and what changed meanwhile is carried once resumed.
    bool setLinkPaused(bool paused);

  private:
    struct Instance {
        QString home;
        QString folder;
        QString id;
        QString apiKey;
        int guiPort = 0;
        int listenPort = 0;
        std::unique_ptr<QProcess> process;
    };
    bool configure(Instance& self, const Instance& other, bool dials, QString& why) const;

    int watcherDelayS_;
    QTemporaryDir root_;
    std::array<Instance, 2> instances_;
};

} // namespace aligno::test

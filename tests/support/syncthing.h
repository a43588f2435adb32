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

  private:
    struct Instance {
        QString home;
        QString folder;
        QString id;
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

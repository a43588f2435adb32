#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>

class QSocketNotifier;

namespace aligno {

// Tells at once when one of the named files of a folder is written, replaced or removed, where the
// system reports such changes: a local folder, the folder a sync service writes into. A network
// share may say nothing of the other machine's writes; whoever listens keeps its own polls. The
// watch is set up off the interface thread: looking up the path of a hung share can block.
class FolderWatch : public QObject {
    Q_OBJECT
  public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches `folder` for `names`, in place of any earlier watch.
    void watch(const QString& folder, const QStringList& names);
    void stop();
    const QString& folder() const { return folder_; }
    // This program writes `name` now: the one change that write makes is not told, if it shows
    // within a couple of seconds.
    void ownWrite(const QString& name);

  signals:
    // `name` was closed after a write, renamed into place, renamed away or removed.
    void changed(const QString& name);

  private:
    struct Descriptor;
    void readEvents();
    bool ours(const QString& name);

    std::shared_ptr<Descriptor> descriptor_;
    QSocketNotifier* notifier_ = nullptr;
    QString folder_;
    QStringList names_;
    struct Own {
        int count = 0;
        std::int64_t at = 0;
    };
    std::map<QString, Own> own_;
    QElapsedTimer clock_;
};

} // namespace aligno

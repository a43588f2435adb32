#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/mailbox.h"

class QEventLoop;

namespace aligno {

// Loads and saves of the shared files, run on a worker thread so that a share that stops
// answering never freezes the window. The caller waits as during a pause: events go on (paints,
// the pointer, timer ticks) until the worker answers or the limit is reached. One operation at a
// time: a call made while an earlier one still runs, even a hung one, starts nothing.
//
// A hung worker is never joined: the program can always end. Each worker has its own copies of
// the path, the lines and the operations; its result comes back to the interface thread through
// the mailbox.
class SharedFiles : public QObject {
    Q_OBJECT
  public:
    enum class Outcome {
        done,         // loaded (lines holds the file's lines) or saved
        openError,    // the file cannot be opened (FileOpenError): missing, unreadable
        dataError,    // opened, but not a text file we accept (FileDataError)
        error,        // any other failure of the load or the save
        notAnswering, // no answer within the limit; the operation goes on, the program is busy
        busy,         // an earlier operation still runs: nothing was started
    };
    struct Result {
        Outcome outcome = Outcome::done;
        QStringList lines; // the file's lines, for a load that is done
        QString message;   // the text to show for openError, dataError and error
        bool ok() const { return outcome == Outcome::done; }
    };

    // The blocking operations a worker runs; tests put in ones that they can hold.
    struct Operations {
        std::function<QStringList(const QString& path)> load;
        std::function<void(const QString& path, const QStringList& lines)> save;
    };
    // StringList::loadFromFile and StringList::saveToFile.
    static Operations fileOperations();

    static constexpr int defaultLimitMs = 10000;

    // How the caller waits for the worker.
    enum class Waiting {
        withEvents,    // events go on, as during a pause
        withoutEvents, // nothing else runs: for the end of the program, when no event may be
                       // handled any more (the display gone, inside exit())
    };

    explicit SharedFiles(int limitMs = defaultLimitMs, Operations operations = fileOperations(),
                         QObject* parent = nullptr);
    ~SharedFiles() override;
    SharedFiles(const SharedFiles&) = delete;
    SharedFiles& operator=(const SharedFiles&) = delete;

    // Reads the whole file (StringList::loadFromFile), waiting for the answer.
    Result load(const QString& path, Waiting waiting = Waiting::withEvents);
    // Replaces the whole file (StringList::saveToFile), waiting for the answer.
    Result save(const QString& path, const QStringList& lines, Waiting waiting = Waiting::withEvents);

    // An operation still runs: one being waited for, or one that did not answer in time.
    bool busy() const { return running_; }
    int limitMs() const { return limitMs_; }

  signals:
    // An operation that had not answered within the limit has ended; its result was dropped.
    void answeredLate();

  private:
    Result run(std::function<Result()> job, Waiting waiting);
    void answered(Result r);

    int limitMs_;
    Operations operations_;
    Mailbox mailbox_;
    bool running_ = false;
    bool awaited_ = false;       // the caller still waits for the answer
    QEventLoop* wait_ = nullptr; // the wait under way, if any
    std::unique_ptr<Result> answer_;
};

} // namespace aligno

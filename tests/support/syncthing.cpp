/*
 * Runs two Syncthing processes that share one folder over the loopback, and watches the files they
 * carry. start() generates a home for each instance, reads its identity back from config.xml,
 * rewrites both configurations so that each names the other, then launches them and proves the
 * link with a probe file in both directions. The other methods count on that order: carried() and
 * describe() look at the folders on disk, and setLinkPaused() uses the ports, ids and keys that
 * start() stored.
 */
#include "support/syncthing.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <csignal>

#include "support/wait.h"

namespace aligno::test {

namespace {

// A port no one listens on now; another program may take it before Syncthing does, which start()
// then reports.
int freePort() {
    // Port 0 lets the system choose. The server closes when it goes out of scope, which frees the
    // port for Syncthing; 0 comes back when listening failed.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
    return server.serverPort();
}

// An absent file and an empty one both read as no bytes, so a caller that must tell them apart
// checks existence as well.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Sets the text of every element of that name.
void setAll(QString& xml, const char* element, const QString& value) {
    // Matches only elements without attributes or children, and adds nothing when the element is
    // absent. For example, urAccepted set to -1 turns <urAccepted>0</urAccepted> into
    // <urAccepted>-1</urAccepted>.
    const QString e = QString::fromLatin1(element);
    xml.replace(QRegularExpression(QStringLiteral("<%1>[^<]*</%1>").arg(e)),
                QStringLiteral("<%1>%2</%1>").arg(e, value));
}

} // namespace

SyncthingPair::SyncthingPair(int watcherDelayS) : watcherDelayS_(watcherDelayS) {}

SyncthingPair::~SyncthingPair() {
    // The processes end before the members are destroyed, so nothing is still writing in root_
    // when the temporary folder is removed. Each gets 5 s to end by itself before it is killed.
    for (Instance& i : instances_) {
        if (!i.process || i.process->state() == QProcess::NotRunning) continue;
        i.process->terminate();
        if (!i.process->waitForFinished(5000)) {
            i.process->kill();
            i.process->waitForFinished(5000);
        }
    }
}

// An index other than 0 or 1 throws from at(), a negative one too, since the cast makes it huge.
QString SyncthingPair::folder(int i) const {
    return instances_.at(static_cast<std::size_t>(i)).folder;
}

// Edits the generated config.xml as text. The ids and ports of both instances must be known
// already, because each configuration holds those of the other.
bool SyncthingPair::configure(Instance& self, const Instance& other, bool dials, QString& why) const {
    const QString file = QDir(self.home).filePath(QStringLiteral("config.xml"));
    QString xml = QString::fromUtf8(read(file));
    if (xml.isEmpty()) {
        why = QStringLiteral("syncthing generate wrote no config.xml");
        return false;
    }
    // The gui's address is the first <address> under <gui>.
    xml.replace(QRegularExpression(QStringLiteral("(<gui[^>]*>\\s*<address>)[^<]*(</address>)")),
                QStringLiteral("\\1127.0.0.1:%1\\2").arg(self.guiPort));
    setAll(xml, "listenAddress", QStringLiteral("tcp://127.0.0.1:%1").arg(self.listenPort));
    for (const char* off : {"globalAnnounceEnabled", "localAnnounceEnabled", "relaysEnabled", "natEnabled",
                            "crashReportingEnabled", "startBrowser"})
        setAll(xml, off, QStringLiteral("false"));
    setAll(xml, "urAccepted", QStringLiteral("-1"));
    setAll(xml, "autoUpgradeIntervalH", QStringLiteral("0"));
    setAll(xml, "reconnectionIntervalS", QStringLiteral("5"));
    // Only one side dials: both dialling at once stalls the connection for about 30 s.
    const QString address =
        dials ? QStringLiteral("tcp://127.0.0.1:%1").arg(other.listenPort) : QStringLiteral("dynamic");
    // The folder lists both devices, but only the other one gets a device entry of its own, as the
    // generated file already has one for this instance. Instance 0 receives the listening port of
    // instance 1 as its address; instance 1 receives "dynamic" and, with discovery off, waits to
    // be called.
    const QString added =
        QStringLiteral(
            "    <folder id=\"aligno\" label=\"aligno\" path=\"%1\" type=\"sendreceive\" "
            "rescanIntervalS=\"10\" "
            "fsWatcherEnabled=\"true\" fsWatcherDelayS=\"%2\">\n"
            "        <device id=\"%3\"></device>\n        <device id=\"%4\"></device>\n    </folder>\n"
            "    <device id=\"%4\" name=\"other\" compression=\"metadata\" introducer=\"false\">\n"
            "        <address>%5</address>\n    </device>\n</configuration>")
            .arg(self.folder)
            .arg(watcherDelayS_)
            .arg(self.id, other.id, address);
    // The added block ends with the closing tag it replaces, so the document stays well formed.
    xml.replace(QStringLiteral("</configuration>"), added);
    if (!write(file, xml.toUtf8())) {
        why = QStringLiteral("cannot write ") + file;
        return false;
    }
    return true;
}

bool SyncthingPair::start(QString& why) {
    const QString syncthing = QStandardPaths::findExecutable(QStringLiteral("syncthing"));
    if (syncthing.isEmpty()) {
        why = QStringLiteral("syncthing is not installed");
        return false;
    }
    // This loop must finish for both instances before configure() runs on either.
    for (std::size_t n = 0; n < instances_.size(); ++n) {
        Instance& i = instances_[n];
        i.home = root_.filePath(QStringLiteral("home%1").arg(n));
        i.folder = root_.filePath(QStringLiteral("partage%1").arg(n));
        QDir().mkpath(i.folder);
        QProcess generate;
        generate.start(syncthing, {QStringLiteral("generate"), QStringLiteral("--home=") + i.home,
                                   QStringLiteral("--no-default-folder")});
        if (!generate.waitForFinished(30000) || generate.exitCode() != 0) {
            why = QStringLiteral("syncthing generate failed: ") +
                  QString::fromLocal8Bit(generate.readAllStandardError());
            return false;
        }
        // No other device has been added yet, so the first id in the fresh file is the instance's
        // own. The pattern wants at least one character, which passes over an empty id.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("<device id=\"([A-Z0-9-]+)\""))
                .match(QString::fromUtf8(read(QDir(i.home).filePath(QStringLiteral("config.xml")))));
        if (!m.hasMatch()) {
            why = QStringLiteral("no device id in the generated config.xml");
            return false;
        }
        i.id = m.captured(1);
        // The REST calls of setLinkPaused() send this key.
        const QRegularExpressionMatch key =
            QRegularExpression(QStringLiteral("<apikey>([^<]+)</apikey>"))
                .match(QString::fromUtf8(read(QDir(i.home).filePath(QStringLiteral("config.xml")))));
        i.apiKey = key.captured(1);
        i.guiPort = freePort();
        i.listenPort = freePort();
    }
    if (!configure(instances_[0], instances_[1], true, why) ||
        !configure(instances_[1], instances_[0], false, why))
        return false;
    for (Instance& i : instances_) {
        i.process = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Without it, this version forks a monitor, and the process held is not the one that serves.
        e.insert(QStringLiteral("STMONITORED"), QStringLiteral("1"));
        e.insert(QStringLiteral("STNODEFAULTFOLDER"), QStringLiteral("1"));
        i.process->setProcessEnvironment(e);
        // Errors and normal output share one channel, so a single readAll() gives the whole log.
        i.process->setProcessChannelMode(QProcess::MergedChannels);
        i.process->start(syncthing, {QStringLiteral("serve"), QStringLiteral("--home=") + i.home,
                                     QStringLiteral("--no-browser"), QStringLiteral("--no-restart"),
                                     QStringLiteral("--no-upgrade")});
        // This proves only that the process was launched; the probe file below shows that it
        // serves and is connected.
        if (!i.process->waitForStarted(10000)) {
            why = QStringLiteral("syncthing serve did not start");
            return false;
        }
    }
    // Both connected, and the folder shared both ways.
    if (!write(QDir(folder(0)).filePath(QStringLiteral("sonde.txt")), "sonde") ||
        !carried(0, QStringLiteral("sonde.txt"), 90000)) {
        why = QStringLiteral("the two Syncthing instances did not meet within 90 s: ") +
              QString::fromLocal8Bit(instances_[0].process->readAll().right(400));
        return false;
    }
    // Removing the copy on side 1 tests the way back, and leaves neither folder with a probe that
    // a test would find.
    QFile::remove(QDir(folder(1)).filePath(QStringLiteral("sonde.txt")));
    // The comma expression runs only when the wait fails: it stores the reason and yields false.
    return waitUntil([&] { return !QFile::exists(QDir(folder(0)).filePath(QStringLiteral("sonde.txt"))); },
                     30000) ||
           (why = QStringLiteral("a removal was not carried back"), false);
}

// The wanted bytes are read once, before the wait, so a later change of the source is not
// followed. The existence check keeps a missing file from passing for an empty one.
bool SyncthingPair::carried(int from, const QString& name, int ms) const {
    const QByteArray wanted = read(QDir(folder(from)).filePath(name));
    const QString there = QDir(folder(1 - from)).filePath(name);
    return waitUntil([&] { return QFile::exists(there) && read(there) == wanted; }, ms);
}

QString SyncthingPair::describe() const {
    QString text;
    for (std::size_t n = 0; n < instances_.size(); ++n) {
        const Instance& i = instances_[n];
        text += QStringLiteral("\n--- folder %1:").arg(n);
        const QDir dir(i.folder);
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            text += QStringLiteral("\n  ") + name;
            // Line ends are shown as bars to keep each file on one line: "a\r\nb\r\n" appears as
            // [a|b|].
            if (name.startsWith(QLatin1String("Aligno")))
                text += QStringLiteral(" [") +
                        QString::fromLatin1(read(dir.filePath(name)))
                            .replace(QStringLiteral("\r\n"), QStringLiteral("|")) +
                        QLatin1Char(']');
        }
        // readAll() consumes the output, so a second call shows only what was logged since the
        // first.
        if (i.process)
            text += QStringLiteral("\n--- log %1:\n").arg(n) +
                    QString::fromLocal8Bit(i.process->readAll().right(1500));
    }
    return text;
}

// A plain HTTP request on this thread: the REST call needs nothing more, and no thread of Qt's
// network module that ThreadSanitizer could not follow.
bool SyncthingPair::setLinkPaused(bool paused) {
    // Each instance is told to pause its link to the other. A failure returns at once, and an
    // instance already handled keeps its new state.
    for (std::size_t n = 0; n < instances_.size(); ++n) {
        const Instance& self = instances_[n];
        const Instance& other = instances_[1 - n];
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(self.guiPort));
        if (!socket.waitForConnected(10000)) return false;
        socket.write(
            QStringLiteral("POST /rest/system/%1?device=%2 HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                           "X-API-Key: %3\r\nContent-Length: 0\r\n\r\n")
                .arg(paused ? QStringLiteral("pause") : QStringLiteral("resume"), other.id, self.apiKey)
                .toLatin1());
        QByteArray answer;
        // The status line is enough, so reading stops at the first line end, or when 10 s pass
        // without data or the connection closes.
        while (!answer.contains("\r\n") && socket.waitForReadyRead(10000))
            answer += socket.readAll();
        // In "HTTP/1.0 200 OK" the code takes characters 9 to 11, counted from 0.
        if (!answer.startsWith("HTTP/1.") || answer.mid(9, 3) != "200") return false;
    }
    return true;
}

} // namespace aligno::test

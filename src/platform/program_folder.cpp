#include "platform/program_folder.h"

#include <QFile>

#include <climits>
#include <unistd.h>

namespace aligno {

namespace {

// A name held whole by a QString: decoding it and encoding it back gives the same bytes.
bool keptWhole(const QByteArray& bytes, const QString& name) {
    return QFile::encodeName(name) == bytes;
}

} // namespace

QString programFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // A path as long as the buffer may have been cut.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
    return folderOf(QByteArray(buffer, n));
}

QString folderOf(const QByteArray& executable) {
    if (!executable.startsWith('/')) return {};
    const QByteArray folder = executable.left(executable.lastIndexOf('/') + 1);
    const QString name = QFile::decodeName(folder);
    return keptWhole(folder, name) ? name : QString();
}

std::string repertoireOf(const QString& folder) {
    QByteArray bytes = QFile::encodeName(folder);
    // A text that encoding changes (a lone surrogate) would name another folder.
    if (!bytes.startsWith('/') || QFile::decodeName(bytes) != folder) return {};
    if (!bytes.endsWith('/')) bytes += '/';
    if (static_cast<std::size_t>(bytes.size()) > maxFolderBytes) return {};
    return bytes.toStdString();
}

} // namespace aligno

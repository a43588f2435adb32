/*
 * Reads and writes raw bytes in the temporary folder, so that tests see line ends exactly as
 * stored.
 */
#include "support/shared_folder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace aligno::test {

QString SharedFolder::file(const char* name) const {
    return dir.filePath(QString::fromLatin1(name));
}

QByteArray SharedFolder::bytes(const char* name) const {
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

void SharedFolder::writeFile(const char* name, const QByteArray& content) const {
    QFile f(file(name));
    // A failed open ends only this function; the calling test goes on with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QByteArray lines(const std::vector<std::string>& entries) {
    QByteArray out;
    // For example, {"a", "b"} gives "a\r\nb\r\n", and no entries give no bytes.
    for (const std::string& e : entries)
        out += QByteArray::fromStdString(e) + "\r\n";
    return out;
}

} // namespace aligno::test

#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace aligno::test {

// A temporary shared folder, and its two files as the other copy (or anyone) writes them.
struct SharedFolder {
    QTemporaryDir dir;

    QString file(const char* name) const;
    // The file's bytes, or "<missing>".
    QByteArray bytes(const char* name) const;
    void writeFile(const char* name, const QByteArray& content) const;
};

// The lines as a file holds them, each ended by CR LF.
QByteArray lines(const std::vector<std::string>& entries);

} // namespace aligno::test

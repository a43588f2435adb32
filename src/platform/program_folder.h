#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace aligno {

// The longest folder the shared files may live in, in bytes of its name.
inline constexpr std::size_t maxFolderBytes = 255;

// The folder of the running program, from the bytes the file system gives for /proc/self/exe.
// Empty when it cannot be known.
QString programFolder();

// The folder part of an executable's path as the file system gives it, in a QString that
// QFile::encodeName turns back into the same bytes. Empty for a path that is not absolute, or
// whose bytes no QString gives back (a name that is not UTF-8).
QString folderOf(const QByteArray& executable);

// The folder as the shared files' paths begin: its bytes with a final '/'. Empty when the folder
// is unknown, not absolute, longer than maxFolderBytes, or not given back whole by its QString:
// a folder cut or decoded differently would be another folder.
std::string repertoireOf(const QString& folder);

} // namespace aligno

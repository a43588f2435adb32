#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

namespace aligno {

// A load or a save of a text file failed; what() is the text shown to the user.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// The file cannot be opened: missing, unreadable, or not reachable.
class FileOpenError : public FileError {
  public:
    using FileError::FileError;
};
// The file was opened but is not a plain text file we accept: too large, or not a regular file.
class FileDataError : public FileError {
  public:
    using FileError::FileError;
};

// Whole-file text lists in the Windows-1252 code page, lines ended by CR LF.
namespace StringList {

inline constexpr qint64 maxFileSize = 64 * 1024;

// Reads the whole file: a line ends at CR LF, CR or LF; a last line without a break counts;
// a NUL byte ends the text. Throws FileOpenError, FileDataError or FileError.
QStringList loadFromFile(const QString& path);

// Decodes the bytes of a file as loadFromFile does.
QStringList fromBytes(const QByteArray& bytes);

// Replaces the file's whole content at once: a temporary file renamed over it, with the
// permission bits of the file it replaces. Where the folder refuses that (a sticky folder, a
// share that will not replace another account's file), or has no room for the second copy (a
// full disk or quota) while the new content is no longer than the file's, writes the existing
// file in place instead. Never writes through a symbolic link. Throws FileError.
void saveToFile(const QString& path, const QStringList& lines);

QByteArray toBytes(const QStringList& lines);

// True when every character of the text has a Windows-1252 byte.
bool encodable(const QString& text);

} // namespace StringList

} // namespace aligno

#pragma once
// Bounded line reads and safe whole-file writes, failing with the run-time's I/O errors.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <string>
#include <sys/types.h>

namespace rtl {

// The run-time's text for an I/O error code: 2 "File not found", 3 "Invalid filename",
// 4 "Too many open files", 5 "File access denied", 100 "Read beyond end of file",
// 101 "Disk full", 106 "Invalid numeric input", else "I/O error <code>".
std::string IoErrorText(int code);

// The run-time's code for a system error number.
int IoCodeFromErrno(int err);

// Raises EInOutError with the code and its text.
[[noreturn]] void RaiseIoError(int code);

// The first maxLines lines of the text file at path, read no further: a line ends at LF or
// CR LF, a byte 26 ends the text, and a last line without its end counts. A line longer than
// maxLineBytes raises EInOutError 106 (invalid input). Only regular files are read: a folder,
// a FIFO or a device raises 5 (access denied) without waiting on it.
QList<QByteArray> ReadTextLines(const QString &path, int maxLines, qsizetype maxLineBytes);

// The same lines from bytes already in memory.
QList<QByteArray> SplitTextLines(const QByteArray &bytes, int maxLines, qsizetype maxLineBytes);

// Writes like ::write; replaced in tests to fail part-way.
using WriteFunction = std::function<ssize_t(int fd, const void *data, size_t size)>;

// Whether a replaced file is flushed to disk before it takes the target's name. Unsynced
// keeps the temporary file and the rename, so that a failure still leaves the old file, but
// leaves the flushing to the system: for many files in a row, such as a film's frames.
enum class Durability { Synced, Unsynced };

// Replaces the file at path by bytes: they go to a temporary file beside it, which is flushed
// to disk (when Synced) and then renamed over the target, so on failure the old file is left
// as it was and the temporary file is removed. A new file gets the usual mode (0666 less the
// umask), a replaced one keeps its mode; a file we may not write is not replaced (access
// denied). write defaults to ::write.
void WriteFileSafely(const QString &path, const QByteArray &bytes, const WriteFunction &write = {},
                     Durability durability = Durability::Synced);

} // namespace rtl

#pragma once
// The command of a .desktop file: its Exec line split into a program and arguments.
#include <QString>
#include <QStringList>
#include <optional>

namespace desktop {

struct ExecCommand {
  QStringList words; // the Exec line split into words, field codes kept as words of their own
};

// The Exec key of the [Desktop Entry] group of the file; nothing when the file cannot be read,
// is not a regular file or has no Exec key.
std::optional<QString> readExecLine(const QString &path);

// Splits an Exec value (as stored in the file) into words: the file's escapes undone, quoted
// words taken whole with their backslash escapes. Nothing when the quoting is broken.
std::optional<QStringList> splitExecLine(const QString &value);

// The words with the document put in: %f, %F, %u and %U stand for documentWords (added once,
// at the first of them, or at the end when there is none); other field codes are dropped and
// "%%" stands for "%".
QStringList expandFieldCodes(const QStringList &words, const QStringList &documentWords);

} // namespace desktop

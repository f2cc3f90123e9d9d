#pragma once
// The mounted file systems a user keeps files on, read from a mounts table in the form of
// /proc/self/mounts: the root, the home folder's file system, removable media.
#include <QString>
#include <QStringList>
#include <vector>

namespace forms {

struct Mount {
  QString device;
  QString mountPoint;
  QString type;
};

// The entries of a mounts table, in the table's order; an unreadable table, or one that is
// not a regular file, gives none. Reading stops after a bounded number of lines.
std::vector<Mount> readMounts(const QString &mountsFile);

// Mount points to offer: "/" first (always), then the file system holding home when it is
// another one, then the media mounted under /media and /run/media, sorted; pseudo file
// systems left out.
QStringList userDrives(const std::vector<Mount> &mounts, const QString &home);

// The drive among drives that holds path: the longest mount point containing it.
QString driveOf(const QStringList &drives, const QString &path);

} // namespace forms

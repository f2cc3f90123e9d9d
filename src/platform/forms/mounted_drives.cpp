/*
 * Turns the text of a mounts table into the few places where a user keeps files. readMounts parses
 * the table into Mount records, userDrives picks and orders the mount points to offer, and driveOf
 * maps a path back to one of them. They share no state, so each result depends only on the
 * arguments and, for readMounts, on the file named.
 */
#include "platform/forms/mounted_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace forms {

namespace {

constexpr int maxLines = 10000;
constexpr qint64 maxLineLength = 16384;

// Fields of the table escape blanks, tabs, new lines and backslashes as \ooo.
QString unescape(const QByteArray &field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    // An escape needs all three octal digits: "My\040Disk" gives 32 and so "My Disk", while a
    // backslash without them is kept as it stands. The work is done on bytes, since one character
    // of a file name may span several of them.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const QByteArray digits = field.mid(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out.append(static_cast<char>(digits.toInt(nullptr, 8)));
        i += 3;
        continue;
      }
    }
    out.append(field[i]);
  }
  return QFile::decodeName(out);
}

bool contains(const QString &mountPoint, const QString &path) {
  // The added slash keeps "/home" from containing "/home2". The root is tested apart because "/"
  // plus a slash would match no ordinary path.
  return path == mountPoint || mountPoint == "/" || path.startsWith(mountPoint + '/');
}

bool underMedia(const QString &mountPoint) {
  return mountPoint.startsWith("/media/") || mountPoint.startsWith("/run/media/");
}

bool isPseudo(const Mount &m) {
  static const QSet<QString> pseudo = {
      "proc",        "sysfs",    "devpts",     "devtmpfs", "cgroup",    "cgroup2",
      "tmpfs",       "ramfs",    "mqueue",     "debugfs",  "tracefs",   "securityfs",
      "pstore",      "bpf",      "configfs",   "fusectl",  "hugetlbfs", "autofs",
      "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",     "selinuxfs", "overlay"};
  // Must come before the lookup, which would drop every tmpfs, also one mounted below a media
  // folder.
  if (m.type == "tmpfs" && underMedia(m.mountPoint)) return false;
  return pseudo.contains(m.type);
}

} // namespace

std::vector<Mount> readMounts(const QString &mountsFile) {
  std::vector<Mount> mounts;
  if (!QFileInfo(mountsFile).isFile()) return mounts;
  QFile file(mountsFile);
  if (!file.open(QIODevice::ReadOnly)) return mounts;
  // Files of /proc claim a size of 0: read until a read gives nothing.
  for (int n = 0; n < maxLines; ++n) {
    const QByteArray line = file.readLine(maxLineLength);
    if (line.isEmpty()) break;
    // A short last line without a new line is still parsed. One that fills the limit ends the
    // reading, and the entries found so far are returned.
    if (!line.endsWith('\n') && line.size() >= maxLineLength - 1) break; // not a mounts table
    // Split before unescaping, or an escaped blank in a mount point would cut the field in two.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 3) continue;
    Mount m{unescape(fields[0]), QDir::cleanPath(unescape(fields[1])), unescape(fields[2])};
    if (!m.mountPoint.startsWith('/')) continue;
    mounts.push_back(std::move(m));
  }
  return mounts;
}

QStringList userDrives(const std::vector<Mount> &mounts, const QString &home) {
  // A later mount over the same point hides the earlier one.
  std::vector<Mount> visible;
  for (const Mount &m : mounts) {
    std::erase_if(visible, [&](const Mount &v) { return v.mountPoint == m.mountPoint; });
    visible.push_back(m);
  }

  QStringList drives{"/"};
  const QString homePath = QDir::cleanPath(home);
  const Mount *homeMount = nullptr;
  // The longest mount point wins: for /home/ann, "/home" beats "/". A home path that is empty or
  // relative matches none.
  for (const Mount &m : visible)
    if (homePath.startsWith('/') && contains(m.mountPoint, homePath) &&
        (!homeMount || m.mountPoint.size() > homeMount->mountPoint.size()))
      homeMount = &m;
  if (homeMount && homeMount->mountPoint != "/" && !isPseudo(*homeMount))
    drives.append(homeMount->mountPoint);

  QStringList media;
  for (const Mount &m : visible)
    if (underMedia(m.mountPoint) && !isPseudo(m) && !drives.contains(m.mountPoint))
      media.append(m.mountPoint);
  media.sort();
  return drives + media;
}

QString driveOf(const QStringList &drives, const QString &path) {
  // Stays empty when no drive contains the path.
  QString best;
  for (const QString &d : drives)
    if (contains(d, path) && d.size() > best.size()) best = d;
  return best;
}

} // namespace forms

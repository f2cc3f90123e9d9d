/*
 * Builds the ancestor rows from the path's text alone and reads the disk only for the sub-folders.
 */
#include "platform/forms/folder_rows.h"

#include <QDir>
#include <algorithm>

namespace forms {

std::vector<FolderRow> folderRows(const QString &folder) {
  const QString clean = QDir::cleanPath(folder);
  std::vector<FolderRow> rows;
  rows.push_back({"/", "/", 0, FolderRow::Kind::Ancestor});
  QString path;
  for (const QString &part : clean.split('/', Qt::SkipEmptyParts)) {
    path += '/' + part;
    // The row count before the push is the level: for /srv/data, srv gets 1, data 2, and the
    // sub-folders then 3.
    rows.push_back({path, part, static_cast<int>(rows.size()), FolderRow::Kind::Ancestor});
  }
  // For "/" the loop adds nothing, and the root row itself becomes the current one.
  rows.back().kind = FolderRow::Kind::Current;

  QStringList subs = QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
  std::sort(subs.begin(), subs.end(), [](const QString &a, const QString &b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Names that differ only in case, such as "Docs" and "docs", still get a fixed order.
    return c != 0 ? c < 0 : a < b;
  });
  const int level = static_cast<int>(rows.size());
  // Keeps the root's sub-folders from starting with "//".
  const QString prefix = clean == "/" ? QString() : clean;
  for (const QString &name : subs)
    rows.push_back({prefix + '/' + name, name, level, FolderRow::Kind::Sub});
  return rows;
}

} // namespace forms

#pragma once
// The rows of a directory list: the folder's ancestors from "/" down, the folder itself, then
// its sub-folders sorted by name, hidden ones left out.
#include <QString>
#include <vector>

namespace forms {

struct FolderRow {
  enum class Kind { Ancestor, Current, Sub };
  QString path; // absolute, no closing "/" except the root
  QString name; // what the row shows: "/" for the root, else the last part of the path
  int level;    // indentation: 0 for the root
  Kind kind;
};

// folder: an absolute path. A folder that cannot be read gives no sub-folder rows.
std::vector<FolderRow> folderRows(const QString &folder);

} // namespace forms

#pragma once
// The files of the spreadsheet server: its private folder, new names never used before, and
// a sheet written as an .xlsx workbook.
#include "platform/automation/sheet.h"

#include <QString>

namespace automation {

// The server's folder under the user's temporary folder.
QString defaultExportFolder();

// Makes the folder (mode 0700) when missing; raises when it is not a folder of the user's own
// that only the user can reach.
void ensurePrivateFolder(const QString &folder);

// A new file created exclusively in a folder; removed again when it goes, unless kept.
class ReservedFile {
public:
  // The first name stem + n + suffix, n from `next` upward, that does not exist yet; `next`
  // is left after it. Raises when none can be made.
  static ReservedFile create(const QString &folder, const QString &stem, const QString &suffix,
                             int &next);

  ReservedFile(ReservedFile &&other) noexcept;
  ReservedFile &operator=(ReservedFile &&) = delete;
  ReservedFile(const ReservedFile &) = delete;
  ~ReservedFile();

  const QString &path() const { return path_; }
  QString name() const;
  void keep() { kept_ = true; }

private:
  explicit ReservedFile(QString path) : path_(std::move(path)) {}
  QString path_;
  bool kept_ = false;
};

// Writes the sheet as the first and only worksheet, sheetName, of an .xlsx workbook at path.
void writeWorkbook(const Sheet &sheet, const QString &sheetName, const QString &path);

} // namespace automation

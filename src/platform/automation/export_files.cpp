/*
 * Gives the spreadsheet server its files on disk: a folder only the user can reach, uniquely
 * numbered names inside it, and the workbook content. The folder has to be ensured before a name
 * is reserved in it. Reserving creates an empty file that holds the name until writeWorkbook fills
 * it, and the file is deleted with its ReservedFile unless keep() was called. Failures are raised
 * as rtl::EOleSysError with the general failure code.
 */
#include "platform/automation/export_files.h"

#include "platform/automation/ole_errors.h"
#include "platform/rtl/errors.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace automation {

namespace {

constexpr int maxNameTries = 10000;

[[noreturn]] void fail(const std::string &message) {
  throw rtl::EOleSysError(message, E_FAIL_CODE);
}

std::string quoted(const QString &path) {
  return "\"" + QDir::toNativeSeparators(path).toStdString() + "\"";
}

} // namespace

QString defaultExportFolder() {
  // The user id in the name gives each user a separate folder where the temporary folder is
  // shared.
  return QDir(QDir::tempPath()).filePath(QStringLiteral("traitement-video-%1").arg(getuid()));
}

void ensurePrivateFolder(const QString &folder) {
  const QByteArray name = QFile::encodeName(folder);
  // An existing folder is accepted here only because the checks below then decide whether it may
  // be used.
  if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
    fail("Cannot create folder " + quoted(folder) + ". " + std::strerror(errno));
  struct stat st {};
  // lstat does not follow symbolic links, so a link under this name fails the directory test even
  // when it points to a folder.
  if (lstat(name.constData(), &st) != 0)
    fail("Cannot create folder " + quoted(folder) + ". " + std::strerror(errno));
  // 077 covers the group and other bits: mode 0700 passes, while 0755 leaves 055 and is refused.
  if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
    fail("Folder " + quoted(folder) + " is not a private folder of the user");
}

ReservedFile ReservedFile::create(const QString &folder, const QString &stem, const QString &suffix,
                                  int &next) {
  for (int tries = 0; tries < maxNameTries && next > 0; ++tries, ++next) {
    const QString path = QDir(folder).filePath(stem + QString::number(next) + suffix);
    // O_EXCL makes the existence test and the creation one step, so two processes cannot both get
    // the same name.
    const int fd = open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      // The return skips the loop's own increment. With next at 1 and number 1 taken, number 2 is
      // returned and next is left at 3.
      ++next;
      return ReservedFile(path);
    }
    if (errno != EEXIST) fail("Cannot create file " + quoted(path) + ". " + std::strerror(errno));
  }
  fail("Cannot create file " + quoted(QDir(folder).filePath(stem + "*" + suffix)) +
       ". Too many files");
}

ReservedFile::ReservedFile(ReservedFile &&other) noexcept
    : path_(std::move(other.path_)), kept_(other.kept_) {
  // Marks the emptied source as kept, so that only the new owner can delete the file.
  other.kept_ = true;
}

ReservedFile::~ReservedFile() {
  if (!kept_ && !path_.isEmpty()) unlink(QFile::encodeName(path_).constData());
}

QString ReservedFile::name() const {
  return QFileInfo(path_).fileName();
}

void writeWorkbook(const Sheet &sheet, const QString &sheetName, const QString &path) {
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook *book = workbook_new(file.constData());
  if (!book) fail("Cannot create file " + quoted(path) + ".");
  lxw_worksheet *worksheet = workbook_add_worksheet(book, sheetName.toUtf8().constData());
  lxw_error error = worksheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
  for (const auto &[place, value] : sheet.cells()) {
    if (error != LXW_NO_ERROR) break;
    // Sheet counts rows and columns from 1, the library from 0: cell (1, 1) becomes (0, 0).
    const lxw_row_t row = static_cast<lxw_row_t>(place.first - 1);
    const lxw_col_t column = static_cast<lxw_col_t>(place.second - 1);
    if (const double *number = std::get_if<double>(&value))
      error = worksheet_write_number(worksheet, row, column, *number, nullptr);
    else if (const QString *text = std::get_if<QString>(&value))
      error = worksheet_write_string(worksheet, row, column, text->toUtf8().constData(), nullptr);
    else
      error = worksheet_write_boolean(worksheet, row, column, std::get<bool>(value), nullptr);
  }
  // The workbook is closed (and freed) in every case.
  const lxw_error closed = workbook_close(book);
  // The first failure is the one reported; the result of closing counts only when every cell was
  // accepted.
  if (error == LXW_NO_ERROR) error = closed;
  if (error != LXW_NO_ERROR) fail("Cannot write file " + quoted(path) + ". " + lxw_strerror(error));
}

} // namespace automation

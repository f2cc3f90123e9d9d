#include "platform/forms/qt_dialogs.h"

#include "platform/forms/qt_print_job.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace forms {

std::optional<QString> QtDialogs::runFileDialog(const FileDialogOptions &options, bool save) {
  QFileDialog dialog(parent_);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open dialogs too take a typed name of a file that does not exist; the caller reports it.
  dialog.setFileMode(QFileDialog::AnyFile);
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(qtFilter(options.filter));
  dialog.setDefaultSuffix(options.defaultExt);
  if (!options.initialDir.isEmpty()) dialog.setDirectory(options.initialDir);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QString> QtDialogs::openFile(const FileDialogOptions &options) {
  return runFileDialog(options, false);
}

std::optional<QString> QtDialogs::saveFile(const FileDialogOptions &options) {
  return runFileDialog(options, true);
}

std::optional<QString> QtDialogs::openPicture(const FileDialogOptions &options) {
  return runFileDialog(options, false);
}

std::unique_ptr<PrintJob> QtDialogs::print() {
  auto printer = std::make_unique<QPrinter>();
  QPrintDialog dialog(printer.get(), parent_);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return std::make_unique<QtPrintJob>(std::move(printer));
}

MsgResult QtDialogs::messageBox(const QString &text, const QString &caption, MsgIcon icon,
                                MsgButtons buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(caption);
  box.setText(text);
  switch (icon) {
  case MsgIcon::None:
    box.setIcon(QMessageBox::NoIcon);
    break;
  case MsgIcon::Information:
    box.setIcon(QMessageBox::Information);
    break;
  case MsgIcon::Warning:
    box.setIcon(QMessageBox::Warning);
    break;
  case MsgIcon::Error:
    box.setIcon(QMessageBox::Critical);
    break;
  case MsgIcon::Question:
    box.setIcon(QMessageBox::Question);
    break;
  }
  if (buttons == MsgButtons::OKCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  return box.exec() == QMessageBox::Ok ? MsgResult::OK : MsgResult::Cancel;
}

void QtDialogs::errorBox(const QString &text) {
  messageBox(text, applicationTitle(), MsgIcon::Error, MsgButtons::OK);
}

void QtDialogs::beep() {
  QApplication::beep();
}

} // namespace forms

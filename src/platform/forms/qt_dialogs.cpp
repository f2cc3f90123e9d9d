/*
 * Answers the program's requests for files, printers and messages by running modal Qt dialogs and
 * turning their results into plain values. File dialogs all pass through prepare and run; the open
 * dialog is kept between uses, while those for saving and for pictures are built anew by runOnce.
 * Message boxes all end in runBox. A cancelled file dialog gives nullopt and a cancelled print
 * dialog a null job.
 */
#include "platform/forms/qt_dialogs.h"

#include "platform/forms/qt_print_job.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <functional>

namespace forms {
namespace {

constexpr int kPreviewSide = 160;
// Files past this size or pictures past this side are not previewed.
constexpr qint64 kMaxPreviewBytes = qint64(64) << 20;
constexpr int kMaxPreviewSide = 16384;

void prepare(QFileDialog &dialog, const FileDialogOptions &options, bool save) {
  // openPicture puts a widget into the dialog's layout, which only Qt's own widget dialog offers.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open dialogs too take a typed name of a file that does not exist; the caller reports it.
  dialog.setFileMode(QFileDialog::AnyFile);
  // The dialog returns the name of an existing file without asking, so the question of overwriting
  // is left to the caller.
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilter(qtFilter(options.filter));
  dialog.setDefaultSuffix(options.defaultExt);
  // With no initial folder the dialog keeps the one it has; for the reused open dialog that is
  // where the last use left it.
  if (!options.initialDir.isEmpty()) dialog.setDirectory(options.initialDir);
}

std::optional<QString> run(QFileDialog &dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

// A dialog made for this use only; extra adds to it before it is shown.
std::optional<QString> runOnce(QWidget *parent, const FileDialogOptions &options, bool save,
                               const std::function<void(QFileDialog &)> &extra = {}) {
  QFileDialog dialog(parent);
  prepare(dialog, options, save);
  // Runs after prepare, when the dialog is already set to use widgets and has a layout to extend.
  if (extra) extra(dialog);
  return run(dialog);
}

// A message box in the middle of its screen rather than over its window.
class ScreenCentredBox : public QMessageBox {
public:
  using QMessageBox::QMessageBox;

protected:
  void showEvent(QShowEvent *event) override {
    // The base class goes first, since it may settle the size and place of the box, and the move
    // below must have the last word. On a screen of 1920 by 1080 at the origin, a frame of 400 by
    // 200 lands at (760, 440).
    QMessageBox::showEvent(event);
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    QRect frame = frameGeometry();
    frame.moveCenter(s->geometry().center());
    move(frame.topLeft());
  }
};

MsgResult runBox(QMessageBox &box, const QString &text, const QString &caption, MsgIcon icon,
                 MsgButtons buttons) {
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
    // Escape and closing the window count as Cancel here. With OK as the only button, Qt takes it
    // as the escape button, so closing such a box returns OK.
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  return box.exec() == QMessageBox::Ok ? MsgResult::OK : MsgResult::Cancel;
}

} // namespace

QtDialogs::~QtDialogs() {
  // A dialog made before any parent window was given is the seam's own.
  if (openDialog_ && !openDialog_->parent()) delete openDialog_.data();
}

std::optional<QString> QtDialogs::openFile(const FileDialogOptions &options) {
  // The dialog keeps the parent it was created with, even when setParent is called later. If that
  // parent deletes it, the QPointer turns null and the next call makes another.
  if (!openDialog_) openDialog_ = new QFileDialog(parent_);
  prepare(*openDialog_, options, false);
  return run(*openDialog_);
}

std::optional<QString> QtDialogs::saveFile(const FileDialogOptions &options) {
  return runOnce(parent_, options, true);
}

QImage previewPicture(const QString &fileName, QSize box) {
  const QFileInfo info(fileName);
  // Only regular files: a FIFO or a device would block or never end.
  if (!info.isFile() || info.size() > kMaxPreviewBytes) return {};
  QImageReader reader(fileName);
  // The size is asked for before decoding, so a picture beyond the bounds is refused without its
  // pixels being loaded. A format that cannot tell its size gets no preview either.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPreviewSide || size.height() > kMaxPreviewSide)
    return {};
  // A picture that fits is not enlarged. In a box of 160 by 160, one of 640 by 480 becomes 160 by
  // 120; a strip of 10000 by 10 would come to 160 by 0, so each side is raised to at least 1.
  const QSize shown = size.width() <= box.width() && size.height() <= box.height()
                          ? size
                          : size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  reader.setScaledSize(shown);
  return reader.read();
}

// With a preview of the current file beside the file list.
std::optional<QString> QtDialogs::openPicture(const FileDialogOptions &options) {
  return runOnce(parent_, options, false, [](QFileDialog &dialog) {
    // The dialog owns the label, which therefore goes with it at the end of runOnce.
    auto *preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setFixedSize(kPreviewSide + 4, kPreviewSide + 4);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The file list fills the grid's second row.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
      grid->addWidget(preview, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
    QObject::connect(
        &dialog, &QFileDialog::currentChanged, preview, [preview](const QString &file) {
          // For a folder or an unreadable file the picture is null, and the empty pixmap clears
          // the preview of the file before.
          const QImage picture = previewPicture(file, QSize(kPreviewSide, kPreviewSide));
          preview->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
        });
  });
}

std::unique_ptr<PrintJob> QtDialogs::print() {
  // Declared before the dialog, which keeps a plain pointer to the printer and writes the user's
  // choices into it. On acceptance the job takes ownership; on cancel the printer is destroyed
  // here.
  auto printer = std::make_unique<QPrinter>();
  QPrintDialog dialog(printer.get(), parent_);
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return std::make_unique<QtPrintJob>(std::move(printer));
}

MsgResult QtDialogs::messageBox(const QString &text, const QString &caption, MsgIcon icon,
                                MsgButtons buttons) {
  QMessageBox box(parent_);
  return runBox(box, text, caption, icon, buttons);
}

void QtDialogs::noticeBox(const QString &text) {
  ScreenCentredBox box(parent_);
  runBox(box, text, applicationTitle(), MsgIcon::None, MsgButtons::OK);
}

void QtDialogs::errorBox(const QString &text) {
  messageBox(text, applicationTitle(), MsgIcon::Error, MsgButtons::OK);
}

void QtDialogs::beep() {
  QApplication::beep();
}

} // namespace forms

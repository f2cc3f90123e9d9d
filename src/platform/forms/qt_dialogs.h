#pragma once
// The dialog seam on Qt's own dialogs (not the desktop's native ones).
#include "platform/forms/dialogs.h"

#include <QImage>
#include <QPointer>
#include <QSize>

class QFileDialog;
class QWidget;

namespace forms {

// The open-picture dialog's preview of a file: the picture, scaled down to fit box; null for
// what is not a regular picture file Qt reads, or is beyond the bounds.
QImage previewPicture(const QString &fileName, QSize box);

class QtDialogs : public Dialogs {
public:
  explicit QtDialogs(QWidget *parent = nullptr) : parent_(parent) {}
  ~QtDialogs() override;
  QtDialogs(const QtDialogs &) = delete;
  QtDialogs &operator=(const QtDialogs &) = delete;
  void setParent(QWidget *parent) { parent_ = parent; }

  std::optional<QString> openFile(const FileDialogOptions &options) override;
  std::optional<QString> saveFile(const FileDialogOptions &options) override;
  std::optional<QString> openPicture(const FileDialogOptions &options) override;
  std::unique_ptr<PrintJob> print() override;
  MsgResult messageBox(const QString &text, const QString &caption, MsgIcon icon,
                       MsgButtons buttons) override;
  void noticeBox(const QString &text) override;
  void errorBox(const QString &text) override;
  void beep() override;

private:
  QWidget *parent_;
  // The open dialog, kept from one use to the next; it goes with its parent window.
  QPointer<QFileDialog> openDialog_;
};

} // namespace forms

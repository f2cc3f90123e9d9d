#pragma once
// The dialog seam: every modal dialog and message box the program shows goes through it,
// so that tests can script the answers and read what was shown.
#include <QString>
#include <optional>

namespace forms {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { OK, OKCancel };
enum class MsgResult { OK, Cancel };

// Filter in the "Description (*.ext)|*.ext" form; the default extension is added to a name
// typed without one.
struct FileDialogOptions {
  QString filter;
  QString defaultExt;
  QString initialDir;
};

class Dialogs {
public:
  virtual ~Dialogs() = default;
  virtual std::optional<QString> openFile(const FileDialogOptions &options) = 0;
  virtual std::optional<QString> saveFile(const FileDialogOptions &options) = 0;
  virtual std::optional<QString> openPicture(const FileDialogOptions &options) = 0;
  // True when the user confirms printing.
  virtual bool print() = 0;
  virtual MsgResult messageBox(const QString &text, const QString &caption, MsgIcon icon,
                               MsgButtons buttons) = 0;
  // The default error box: error icon, OK, the application's title as caption.
  virtual void errorBox(const QString &text) = 0;
  virtual void beep() = 0;
};

// The application's title (its name), caption of the error notice and of the error box.
QString applicationTitle();

// The film error notice: the beep, then a box captioned with the application's title, OK, no icon.
void errorNotice(Dialogs &dialogs, const QString &text);

// "Description (*.a)|*.a|Other (*.b)|*.b" to Qt's "Description (*.a);;Other (*.b)".
QString qtFilter(const QString &filter);

} // namespace forms

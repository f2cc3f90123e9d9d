#pragma once
// The dialog seam: every modal dialog and message box the program shows goes through it,
// so that tests can script the answers and read what was shown.
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class QPainter;

namespace avicap {
class CaptureDialogs;
}

namespace forms {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { OK, OKCancel };
enum class MsgResult { OK, Cancel };

// Filter in the "Description (*.ext)|*.ext" form; the default extension is added to a name
// typed without one. An empty initialDir leaves the dialog in the folder it was left in.
struct FileDialogOptions {
  QString filter;
  QString defaultExt;
  QString initialDir;
};

// A print job on the printer chosen in the print dialog, with its orientation and page. The job
// begins when its painter is first asked for; end() sends it. A job that goes without end(),
// or is aborted, prints nothing.
class PrintJob {
public:
  virtual ~PrintJob() = default;
  virtual QPageLayout::Orientation orientation() const = 0;
  // The printable area in device pixels, from (0, 0): its width and height are the page's.
  virtual QRect pageRect() const = 0;
  // Raises rtl::Exception when the job cannot begin.
  virtual QPainter &painter() = 0;
  virtual void end() = 0;
  virtual void abort() = 0;
};

class Dialogs {
public:
  virtual ~Dialogs() = default;
  // The open dialog: one dialog for every use, so its folder stays from one use to the next.
  virtual std::optional<QString> openFile(const FileDialogOptions &options) = 0;
  virtual std::optional<QString> saveFile(const FileDialogOptions &options) = 0;
  virtual std::optional<QString> openPicture(const FileDialogOptions &options) = 0;
  // The print dialog: a job on the chosen printer when the user confirms, else null.
  virtual std::unique_ptr<PrintJob> print() = 0;
  virtual MsgResult messageBox(const QString &text, const QString &caption, MsgIcon icon,
                               MsgButtons buttons) = 0;
  // The error notice's box: the application's title as caption, OK, no icon, centred on the
  // screen rather than over the window.
  virtual void noticeBox(const QString &text) = 0;
  // The default error box: error icon, OK, the application's title as caption.
  virtual void errorBox(const QString &text) = 0;
  virtual void beep() = 0;
  // The capture driver's format, source and compression dialogs; null: the capture windows'
  // own Qt dialogs.
  virtual avicap::CaptureDialogs *captureDialogs() { return nullptr; }
};

// The application's title (its name), caption of the error notice and of the error box.
QString applicationTitle();

// The film error notice: the beep, then the notice box.
void errorNotice(Dialogs &dialogs, const QString &text);

// "Description (*.a)|*.a|Other (*.b)|*.b" to Qt's "Description (*.a);;Other (*.b)"; the
// patterns in a description's parentheses are those of its entry, separated by blanks.
QString qtFilter(const QString &filter);

} // namespace forms

#pragma once
// The dialog seam for tests: records every dialog and box shown, and answers from queues.
#include "platform/avicap/capture_dialogs.h"
#include "platform/forms/dialogs.h"

#include <QFileInfo>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

enum class ShownKind {
  Message,
  Error,
  Open,
  Save,
  Picture,
  Print,
  Beep,
  VideoFormat,
  VideoSource,
  VideoCompression
};

// The kind's name in the log: "message", "error", "open", ...
QString kindName(ShownKind kind);

// Made with designated initializers; every member has its default.
struct ShownBox {
  ShownKind kind = ShownKind::Message;
  QString text = {};
  QString caption = {};
  forms::MsgIcon icon = forms::MsgIcon::None;
  forms::MsgButtons buttons = forms::MsgButtons::OK;
  forms::FileDialogOptions file = {};
  // A file dialog: the folder it started in. A box: whether it stood in the middle of the screen.
  QString folder = {};
  bool screenCentred = false;
};

// Also the capture driver's dialogs, logged with the other boxes ("format" and "source" with
// the driver's name); each is cancelled unless given an answer.
class ScriptedDialogs : public forms::Dialogs, public avicap::CaptureDialogs {
public:
  // Answers for the file dialogs; a null QString cancels, and so does a missing answer.
  std::deque<QString> fileAnswers;
  std::deque<forms::MsgResult> boxAnswers;
  // Makes the job the print dialog hands back; none (or a null job) cancels.
  std::function<std::unique_ptr<forms::PrintJob>()> printJob;
  std::vector<ShownBox> shown;

  std::optional<QString> openFile(const forms::FileDialogOptions &o) override {
    return file(ShownKind::Open, o);
  }
  std::optional<QString> saveFile(const forms::FileDialogOptions &o) override {
    return file(ShownKind::Save, o);
  }
  std::optional<QString> openPicture(const forms::FileDialogOptions &o) override {
    return file(ShownKind::Picture, o);
  }
  std::unique_ptr<forms::PrintJob> print() override {
    shown.push_back({.kind = ShownKind::Print});
    return printJob ? printJob() : nullptr;
  }
  forms::MsgResult messageBox(const QString &text, const QString &caption, forms::MsgIcon icon,
                              forms::MsgButtons buttons) override {
    shown.push_back({.kind = ShownKind::Message,
                     .text = text,
                     .caption = caption,
                     .icon = icon,
                     .buttons = buttons});
    if (boxAnswers.empty()) return forms::MsgResult::OK;
    auto answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  void noticeBox(const QString &text) override {
    shown.push_back({.kind = ShownKind::Message,
                     .text = text,
                     .caption = forms::applicationTitle(),
                     .screenCentred = true});
  }
  void errorBox(const QString &text) override {
    shown.push_back({.kind = ShownKind::Error,
                     .text = text,
                     .caption = forms::applicationTitle(),
                     .icon = forms::MsgIcon::Error});
  }
  void beep() override { shown.push_back({.kind = ShownKind::Beep}); }

  std::optional<size_t> videoFormatAnswer;
  bool videoSourceAnswer = false;
  std::optional<avicap::Compression> videoCompressionAnswer;
  avicap::CaptureDialogs *captureDialogs() override { return this; }
  std::optional<size_t> videoFormat(const std::string &driver,
                                    const std::vector<avicap::VideoFormat> &, size_t) override {
    shown.push_back({.kind = ShownKind::VideoFormat, .text = QString::fromStdString(driver)});
    return videoFormatAnswer;
  }
  bool videoSource(const std::string &driver, const std::vector<avicap::SourceControl> &,
                   const std::function<void(uint32_t, int)> &) override {
    shown.push_back({.kind = ShownKind::VideoSource, .text = QString::fromStdString(driver)});
    return videoSourceAnswer;
  }
  std::optional<avicap::Compression> videoCompression(const std::vector<avicap::Compressor> &,
                                                      const avicap::Compression &) override {
    shown.push_back({.kind = ShownKind::VideoCompression});
    return videoCompressionAnswer;
  }

  // Kinds and texts of what was shown, e.g. "beep", "message:Erreur ...".
  std::vector<QString> log() const {
    std::vector<QString> out;
    for (const auto &s : shown)
      out.push_back(s.text.isEmpty() ? kindName(s.kind) : kindName(s.kind) + ":" + s.text);
    return out;
  }
  void clear() { shown.clear(); }

private:
  std::optional<QString> file(ShownKind kind, const forms::FileDialogOptions &o) {
    // Each kind is one dialog that stays in the folder it was left in, as Qt's does.
    QString &folder = folders_[kind];
    if (!o.initialDir.isEmpty()) folder = o.initialDir;
    ShownBox box{.kind = kind, .file = o, .folder = folder};
    shown.push_back(box);
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (answer.isNull()) return std::nullopt;
    folder = QFileInfo(answer).absolutePath();
    return answer;
  }
  std::map<ShownKind, QString> folders_;
};

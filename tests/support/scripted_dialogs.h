#pragma once
// The dialog seam for tests: records every dialog and box shown, and answers from queues.
#include "platform/forms/dialogs.h"

#include <QFileInfo>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

enum class ShownKind { Message, Error, Open, Save, Picture, Print, Beep };

// The kind's name in the log: "message", "error", "open", ...
QString kindName(ShownKind kind);

struct ShownBox {
  ShownKind kind = ShownKind::Message;
  QString text;
  QString caption;
  forms::MsgIcon icon = forms::MsgIcon::None;
  forms::MsgButtons buttons = forms::MsgButtons::OK;
  forms::FileDialogOptions file;
  // A file dialog: the folder it started in. A box: whether it stood in the middle of the screen.
  QString folder;
  bool screenCentred = false;
};

class ScriptedDialogs : public forms::Dialogs {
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
    shown.push_back({ShownKind::Print, {}, {}, {}, {}, {}, {}, false});
    return printJob ? printJob() : nullptr;
  }
  forms::MsgResult messageBox(const QString &text, const QString &caption, forms::MsgIcon icon,
                              forms::MsgButtons buttons) override {
    shown.push_back({ShownKind::Message, text, caption, icon, buttons, {}, {}, false});
    if (boxAnswers.empty()) return forms::MsgResult::OK;
    auto answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
  }
  void noticeBox(const QString &text) override {
    shown.push_back({ShownKind::Message,
                     text,
                     forms::applicationTitle(),
                     forms::MsgIcon::None,
                     forms::MsgButtons::OK,
                     {},
                     {},
                     true});
  }
  void errorBox(const QString &text) override {
    shown.push_back({ShownKind::Error,
                     text,
                     forms::applicationTitle(),
                     forms::MsgIcon::Error,
                     forms::MsgButtons::OK,
                     {},
                     {},
                     false});
  }
  void beep() override { shown.push_back({ShownKind::Beep, {}, {}, {}, {}, {}, {}, false}); }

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
    ShownBox box{kind, {}, {}, {}, {}, o, folder, false};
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

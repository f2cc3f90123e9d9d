#pragma once
// When the main window becomes the program's active form: the first time it is active, and each
// time it takes over from another of the program's forms. Other applications, message boxes and
// dialogs come and go without changing the program's active form.
#include <QObject>
#include <functional>

class QWidget;
class QWindow;

class FormActivation : public QObject {
public:
  // otherForm tells whether a window is one of the program's other forms; activated runs when
  // mainForm becomes the active form.
  FormActivation(QWidget &mainForm, std::function<bool(const QWindow *)> otherForm,
                 std::function<void()> activated);

private:
  void focusMoved(QWindow *now);

  enum class Active { None, Main, Other };
  QWidget &mainForm_;
  std::function<bool(const QWindow *)> otherForm_;
  std::function<void()> activated_;
  Active active_ = Active::None;
};

#pragma once
// A push button whose caption wraps onto several lines when it is wider than the button.
#include <QPushButton>

namespace forms {

class WrappedButton : public QPushButton {
  Q_OBJECT
public:
  WrappedButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent) {}

protected:
  void paintEvent(QPaintEvent *) override;
};

} // namespace forms

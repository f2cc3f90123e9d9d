#pragma once
// A rectangle or square drawn with a pen and a brush. It takes the mouse presses that land
// on it, so they do not reach the controls beneath.
#include <QWidget>
#include <optional>

namespace forms {

class Shape : public QWidget {
  Q_OBJECT
public:
  Shape(QWidget *parent, QColor penColor, std::optional<QColor> brushColor);
  void setPenColor(QColor c) {
    pen_ = c;
    update();
  }

protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *event) override;

private:
  QColor pen_;
  std::optional<QColor> brush_;
};

} // namespace forms

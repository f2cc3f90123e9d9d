#pragma once
// A picture control: shows its picture, optionally drawn with a transparent colour (its pixels
// of that colour leave what lies below visible) or scaled to fit with its proportions kept
// from the top-left corner. Reports mouse presses in the picture's pixels.
#include "platform/forms/canvas.h"

#include <QImage>
#include <QWidget>

namespace forms {

class ImageBox : public QWidget {
  Q_OBJECT
public:
  explicit ImageBox(QWidget *parent);

  QImage &picture() { return picture_; }
  const QImage &picture() const { return picture_; }
  void setPicture(const QImage &picture);
  Canvas &canvas();

  void setTransparent(bool on) {
    transparent_ = on;
    update();
  }
  void setTransparentColor(QColor c) {
    transparentColor_ = c;
    update();
  }
  QColor transparentColor() const { return transparentColor_; }
  void setProportional(bool on) {
    proportional_ = on;
    update();
  }

  // Creates the picture at the control's size, white, when it has none yet.
  void ensurePicture();

signals:
  // buttons: the mouse buttons held at the press; x, y in pixels of the picture.
  void mousePressed(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
  void mouseMoved(int x, int y);

protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

private:
  QImage picture_;
  Canvas canvas_;
  bool transparent_ = false;
  QColor transparentColor_ = Qt::white;
  bool proportional_ = false;
};

} // namespace forms

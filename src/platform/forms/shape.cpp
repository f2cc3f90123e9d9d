/*
 * Paints an outline over an optional fill and keeps mouse presses to itself; without a brush the
 * background stays translucent.
 */
#include "platform/forms/shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

Shape::Shape(QWidget *parent, QColor penColor, std::optional<QColor> brushColor)
    : QWidget(parent), pen_(penColor), brush_(brushColor) {
  if (!brush_) setAttribute(Qt::WA_TranslucentBackground);
}

void Shape::paintEvent(QPaintEvent *) {
  QPainter p(this);
  if (brush_) p.fillRect(rect(), *brush_);
  p.setPen(QPen(pen_, 0));
  p.setBrush(Qt::NoBrush);
  // The outline reaches one pixel past the given size: in a widget 10 wide, a rectangle of width 9
  // covers pixels 0 to 9.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Shape::mousePressEvent(QMouseEvent *event) {
  event->accept();
}

} // namespace forms

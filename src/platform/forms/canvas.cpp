#include "platform/forms/canvas.h"

#include <QPainter>
#include <QPainterPath>

namespace forms {

Canvas::Canvas(QImage &picture, std::function<void()> changed)
    : picture_(picture), changed_(std::move(changed)) {}

void Canvas::setBrushColor(const QColor &c) {
  brush_.color = c;
  brush_.style = BrushStyle::Solid;
}

void Canvas::resetTools() {
  pen_ = Pen{};
  brush_ = Brush{};
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
  if (picture_.isNull()) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const int w = x2 - x1, h = y2 - y1;
  if (w <= 0 || h <= 0) return;
  QPainter p(&picture_);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Inside the box less its right column and bottom row: the outline runs through the pixel
  // centres, and the clip keeps every pixel inside.
  p.setClipRect(QRect(x1, y1, w, h));
  p.setPen(pen_.style == PenStyle::Solid ? QPen(pen_.color, 0) : QPen(Qt::NoPen));
  p.setBrush(brush_.style == BrushStyle::Solid ? QBrush(brush_.color) : QBrush(Qt::NoBrush));
  if (pen_.style == PenStyle::Solid)
    p.drawEllipse(QRectF(x1 + 0.5, y1 + 0.5, w - 1, h - 1));
  else
    p.drawEllipse(QRectF(x1, y1, w, h));
  p.end();
  if (changed_) changed_();
}

void Canvas::fillRect(int x1, int y1, int x2, int y2) {
  if (picture_.isNull()) return;
  QPainter p(&picture_);
  p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), brush_.color);
  p.end();
  if (changed_) changed_();
}

// The line from the pen's position up to, not including, (x, y); clipped to the picture.
void Canvas::lineTo(int x, int y) {
  if (!picture_.isNull() && pen_.style == PenStyle::Solid) {
    const bool endInside = picture_.valid(x, y);
    const QRgb end = endInside ? picture_.pixel(x, y) : 0;
    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(pen_.color, 0));
    p.drawLine(penPos_, QPoint(x, y));
    p.end();
    if (endInside) picture_.setPixel(x, y, end);
  }
  penPos_ = QPoint(x, y);
  if (changed_) changed_();
}

} // namespace forms

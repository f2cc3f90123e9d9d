/*
 * Shows an image that can be replaced whole or drawn on through a canvas. The canvas is built on
 * picture_ by reference, so both ways change the same image and end in update(). Painting leaves
 * picture_ as it is.
 */
#include "platform/forms/image_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

ImageBox::ImageBox(QWidget *parent) : QWidget(parent), canvas_(picture_, [this] { update(); }) {}

void ImageBox::setPicture(const QImage &picture) {
  picture_ = picture.convertToFormat(QImage::Format_RGB32);
  update();
}

void ImageBox::ensurePicture() {
  if (picture_.isNull()) {
    // Takes the box's size at this moment; resizing the box later does not resize the picture.
    picture_ = QImage(width(), height(), QImage::Format_RGB32);
    picture_.fill(Qt::white);
  }
}

Canvas &ImageBox::canvas() {
  ensurePicture();
  return canvas_;
}

void ImageBox::paintEvent(QPaintEvent *) {
  if (picture_.isNull()) return;
  QPainter p(this);
  // Tested first, so a picture that is both transparent and proportional is drawn unscaled.
  if (transparent_) {
    QImage shown = picture_.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked off on both sides, so only red, green and blue are compared;
    // matching pixels become 0, fully transparent.
    const QRgb key = transparentColor_.rgb() & 0xFFFFFF;
    for (int y = 0; y < shown.height(); ++y) {
      auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
      for (int x = 0; x < shown.width(); ++x)
        if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    p.drawImage(0, 0, shown);
  } else if (proportional_) {
    // A 200 x 100 picture in a 100 x 100 box is drawn 100 x 50, at the top left.
    QSize size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint(0, 0), size), picture_);
  } else {
    p.drawImage(0, 0, picture_);
  }
}

void ImageBox::mousePressEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  emit mousePressed(event->buttons() | event->button(), event->modifiers(), pos.x(), pos.y());
}

void ImageBox::mouseMoveEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  emit mouseMoved(pos.x(), pos.y());
}

} // namespace forms

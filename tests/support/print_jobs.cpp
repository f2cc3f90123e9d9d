#include "support/print_jobs.h"

#include <QFile>
#include <QPageSize>

namespace support {

ImagePrintJob::ImagePrintJob(QImage &page, QSize size, QPageLayout::Orientation orientation)
    : page_(page), size_(size), orientation_(orientation) {
  page_ = QImage(size_, QImage::Format_RGB32);
  page_.fill(Qt::white);
}

QPainter &ImagePrintJob::painter() {
  if (!painter_.isActive()) {
    drawing_ = page_;
    painter_.begin(&drawing_);
  }
  return painter_;
}

void ImagePrintJob::end() {
  if (!painter_.isActive()) return;
  painter_.end();
  page_ = drawing_;
}

void ImagePrintJob::abort() {
  if (painter_.isActive()) painter_.end();
}

PdfPrintJob::PdfPrintJob(const QString &path, QPageLayout::Orientation orientation)
    : path_(path), writer_(path) {
  writer_.setPageSize(QPageSize(QPageSize::A4));
  writer_.setPageOrientation(orientation);
}

PdfPrintJob::~PdfPrintJob() {
  abort();
}

QPageLayout::Orientation PdfPrintJob::orientation() const {
  return writer_.pageLayout().orientation();
}

QRect PdfPrintJob::pageRect() const {
  return QRect(0, 0, writer_.width(), writer_.height());
}

QPainter &PdfPrintJob::painter() {
  if (!painter_.isActive()) painter_.begin(&writer_);
  return painter_;
}

void PdfPrintJob::end() {
  if (painter_.isActive()) painter_.end();
}

void PdfPrintJob::abort() {
  if (!painter_.isActive()) return;
  painter_.end();
  QFile::remove(path_);
}

} // namespace support

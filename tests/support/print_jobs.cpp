/*
 * Gives tests two print jobs with one life cycle: painting starts at the first painter() call,
 * end() keeps the result and abort() discards it. Without a started painter, end() and abort()
 * change nothing.
 */
#include "support/print_jobs.h"

#include <QFile>

namespace support {

ImagePrintJob::ImagePrintJob(QImage &page, QSize size, QPageLayout::Orientation orientation)
    : page_(page), size_(size), orientation_(orientation) {
  page_ = QImage(size_, QImage::Format_RGB32);
  page_.fill(Qt::white);
}

QPainter &ImagePrintJob::painter() {
  if (!painter_.isActive()) {
    // Draws on a copy that only end() puts back, so an abort leaves the page as it was.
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

PdfPrintJob::PdfPrintJob(const QString &path, QPageLayout::Orientation orientation,
                         const QPageSize &size, int resolution)
    : path_(path), writer_(path) {
  writer_.setPageSize(size);
  writer_.setPageOrientation(orientation);
  writer_.setPageMargins(QMarginsF(0, 0, 0, 0));
  if (resolution > 0) writer_.setResolution(resolution);
}

// A job dropped before end() counts as aborted and loses its file; after end() this does nothing.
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
  // Finishes the writer's output first, so that nothing is written after the file is removed.
  painter_.end();
  QFile::remove(path_);
}

} // namespace support

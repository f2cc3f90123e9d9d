#pragma once
// Print jobs for the scripted print dialog: one drawing into a picture, one writing a PDF file.
#include "platform/forms/dialogs.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace support {

// Draws on a white picture of the page's size; the picture keeps what was drawn once the job
// ends, and is white again when the job is aborted.
class ImagePrintJob : public forms::PrintJob {
public:
  ImagePrintJob(QImage &page, QSize size,
                QPageLayout::Orientation orientation = QPageLayout::Portrait);
  QPageLayout::Orientation orientation() const override { return orientation_; }
  QRect pageRect() const override { return QRect(QPoint(0, 0), size_); }
  QPainter &painter() override;
  void end() override;
  void abort() override;

private:
  QImage &page_;
  QImage drawing_;
  QSize size_;
  QPageLayout::Orientation orientation_;
  QPainter painter_;
};

// Writes a PDF file, A4 unless another page size is given, without margins, at the writer's
// resolution unless another is given (dots per inch).
class PdfPrintJob : public forms::PrintJob {
public:
  PdfPrintJob(const QString &path, QPageLayout::Orientation orientation = QPageLayout::Portrait,
              const QPageSize &size = QPageSize(QPageSize::A4), int resolution = 0);
  ~PdfPrintJob() override;
  QPageLayout::Orientation orientation() const override;
  QRect pageRect() const override;
  QPainter &painter() override;
  void end() override;
  void abort() override;

private:
  QString path_;
  QPdfWriter writer_;
  QPainter painter_;
};

} // namespace support

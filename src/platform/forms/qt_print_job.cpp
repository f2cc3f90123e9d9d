/*
 * Runs one document on a QPrinter and cannot be started again. The first call of painter begins
 * the document and later calls return the same painter, until end or abort sets done_ and painter
 * throws. Destroying an unfinished job aborts it.
 */
#include "platform/forms/qt_print_job.h"

#include "platform/rtl/errors.h"

#include <QPrinter>

namespace forms {

QtPrintJob::QtPrintJob(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QtPrintJob::~QtPrintJob() {
  if (!done_) abort();
}

QPageLayout::Orientation QtPrintJob::orientation() const {
  return printer_->pageLayout().orientation();
}

QRect QtPrintJob::pageRect() const {
  // Only the size of the printable area is kept; its margins do not show in the corner, which is
  // always (0, 0).
  return QRect(QPoint(0, 0), printer_->pageRect(QPrinter::DevicePixel).size().toSize());
}

QPainter &QtPrintJob::painter() {
  if (!painter_.isActive()) {
    if (done_ || !painter_.begin(printer_.get()))
      throw rtl::Exception("Printer selected is not valid");
  }
  return painter_;
}

void QtPrintJob::end() {
  done_ = true;
  if (painter_.isActive()) painter_.end();
}

void QtPrintJob::abort() {
  done_ = true;
  if (painter_.isActive()) {
    // Must precede painter_.end(), which would otherwise complete the document and let it print.
    printer_->abort();
    painter_.end();
  }
}

} // namespace forms

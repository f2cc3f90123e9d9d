/*
 * Lets a print job be drawn on and ended only while it is begun, with printing_ as the one record
 * of that state. The calls run in order: select, beginDoc, canvas as often as needed, then endDoc
 * or abort. PrintDialog supplies the job for select, and page checks it before printing starts.
 */
#include "platform/forms/printer.h"

#include "platform/rtl/errors.h"

#include <QPainter>

namespace forms {

void Printer::select(std::unique_ptr<PrintJob> job) {
  // Must run while job_ still holds the old job, so that a document in progress is dropped before
  // its owner is replaced.
  abort();
  job_ = std::move(job);
}

PrintJob &Printer::job() const {
  if (!job_) throw rtl::Exception("There is no default printer currently selected");
  return *job_;
}

QRect Printer::page() const {
  const QRect rect = job().pageRect();
  if (rect.width() <= 0 || rect.height() <= 0)
    throw rtl::Exception("Printer selected is not valid");
  return rect;
}

QPageLayout::Orientation Printer::orientation() const {
  // Called for its checks alone; once it returns, job_ is not null.
  page();
  return job_->orientation();
}

int Printer::pageWidth() const {
  return page().width();
}

int Printer::pageHeight() const {
  return page().height();
}

void Printer::beginDoc() {
  if (printing_) throw rtl::Exception("Printing in progress");
  page();
  // Asked for before the flag is set: if the painter cannot start and throws, the printer stays
  // outside a job.
  job_->painter();
  printing_ = true;
}

QPainter &Printer::canvas() {
  if (!printing_) throw rtl::Exception("Printer is not currently printing");
  return job_->painter();
}

void Printer::endDoc() {
  if (!printing_) throw rtl::Exception("Printer is not currently printing");
  printing_ = false;
  job_->end();
}

void Printer::abort() {
  if (!printing_) return;
  printing_ = false;
  job_->abort();
}

bool PrintDialog::execute() {
  std::unique_ptr<PrintJob> job = dialogs_.print();
  if (!job) return false;
  printer_.select(std::move(job));
  return true;
}

} // namespace forms

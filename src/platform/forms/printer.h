#pragma once
// The printer object and the print dialog over the dialog seam. The dialog hands the printer the
// job on the printer the user chose; the printer gives that printer's orientation and page,
// begins the job, hands out its canvas, and ends or aborts it.
#include "platform/forms/dialogs.h"

#include <QPageLayout>
#include <memory>

class QPainter;

namespace forms {

class Printer {
public:
  // The printer chosen in the print dialog, with its job, in place of the one before.
  void select(std::unique_ptr<PrintJob> job);

  // Each raises "There is no default printer currently selected" while no printer is chosen and
  // "Printer selected is not valid" when the chosen one has no page.
  QPageLayout::Orientation orientation() const;
  // The printable area in device pixels.
  int pageWidth() const;
  int pageHeight() const;

  // Begins the job; "Printing in progress" when it is already begun.
  void beginDoc();
  // The job's canvas; "Printer is not currently printing" outside a job.
  QPainter &canvas();
  // Sends the job.
  void endDoc();
  // Drops the job: nothing of it is printed. Does nothing outside a job.
  void abort();
  bool printing() const { return printing_; }

private:
  PrintJob &job() const;
  QRect page() const;

  std::unique_ptr<PrintJob> job_;
  bool printing_ = false;
};

class PrintDialog {
public:
  PrintDialog(Dialogs &dialogs, Printer &printer) : dialogs_(dialogs), printer_(printer) {}

  // True when the user confirms; the chosen printer and its page become the printer's.
  bool execute();

private:
  Dialogs &dialogs_;
  Printer &printer_;
};

} // namespace forms

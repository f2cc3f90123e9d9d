/*
 * Holds a Qt printer and the painter drawing on it for the length of a single document.
 */
#pragma once
// A print job on a Qt printer.
#include "platform/forms/dialogs.h"

#include <QPainter>
#include <memory>

class QPrinter;

namespace forms {

class QtPrintJob : public PrintJob {
public:
  explicit QtPrintJob(std::unique_ptr<QPrinter> printer);
  ~QtPrintJob() override;

  QPageLayout::Orientation orientation() const override;
  QRect pageRect() const override;
  QPainter &painter() override;
  void end() override;
  void abort() override;

private:
  std::unique_ptr<QPrinter> printer_;
  // Declared after printer_, so it is destroyed first, while the device it paints on still exists.
  QPainter painter_;
  bool done_ = false;
};

} // namespace forms

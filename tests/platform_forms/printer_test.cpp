// The printer object over the print dialog: what it refuses without a usable printer, and a job
// that begins, draws and ends once.
#include "platform/forms/printer.h"
#include "support/error_text.h"
#include "support/print_jobs.h"
#include "support/scripted_dialogs.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(Printer, RefusesWithoutAUsablePrinter) {
  forms::Printer printer;
  const std::string none = "There is no default printer currently selected";
  EXPECT_EQ(errorText([&] { printer.orientation(); }), none);
  EXPECT_EQ(errorText([&] { printer.pageWidth(); }), none);
  EXPECT_EQ(errorText([&] { printer.beginDoc(); }), none);
  // The canvas depends on a document having begun, not on a printer being chosen, so its message
  // differs from the others.
  EXPECT_EQ(errorText([&] { printer.canvas(); }), "Printer is not currently printing");
  printer.abort(); // nothing to abort

  QImage page;
  // A page with no width marks the printer as unusable, even though its height is 10.
  printer.select(std::make_unique<support::ImagePrintJob>(page, QSize(0, 10)));
  EXPECT_EQ(errorText([&] { printer.pageHeight(); }), "Printer selected is not valid");
  EXPECT_EQ(errorText([&] { printer.beginDoc(); }), "Printer selected is not valid");
  // The refused beginDoc must not leave the printer half started.
  EXPECT_FALSE(printer.printing());
}

TEST(Printer, TheDialogHandsOverTheChosenPrinterForOneJob) {
  ScriptedDialogs dialogs;
  forms::Printer printer;
  forms::PrintDialog printdial(dialogs, printer);
  // No job is scripted yet, so the dialog counts as cancelled and hands nothing to the printer.
  EXPECT_FALSE(printdial.execute());

  QImage page;
  dialogs.printJob = [&] {
    return std::make_unique<support::ImagePrintJob>(page, QSize(300, 200), QPageLayout::Landscape);
  };
  ASSERT_TRUE(printdial.execute());
  EXPECT_EQ(printer.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer.pageWidth(), 300);
  EXPECT_EQ(printer.pageHeight(), 200);
  printer.beginDoc();
  // The refusal must leave the running document alone: the fill below still reaches the page.
  EXPECT_EQ(errorText([&] { printer.beginDoc(); }), "Printing in progress");
  printer.canvas().fillRect(0, 0, 10, 10, Qt::black);
  printer.endDoc();
  EXPECT_FALSE(printer.printing());
  EXPECT_EQ(page.pixel(5, 5), qRgb(0, 0, 0));
  // Ending gives the job up, so a second endDoc finds no document in progress.
  EXPECT_EQ(errorText([&] { printer.endDoc(); }), "Printer is not currently printing");
}

} // namespace

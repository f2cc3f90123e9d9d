/*
 * Exercises print jobs through their common interface: an image-backed one, a PDF one and the one
 * that wraps a Qt printer. In each case code asks for the page rectangle, paints with the job's
 * painter and then ends the job, which is what makes the output count. Aborting a job or
 * destroying it unended must leave no trace.
 */
#include "platform/forms/qt_print_job.h"
#include "platform/rtl/errors.h"
#include "support/print_jobs.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString &path) {
  QFile f(path);
  // A file that cannot be opened reads as empty, so the "%PDF" checks fail plainly.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What printing code does: a black square in the page's top-left quarter.
void drawSquare(forms::PrintJob &job) {
  const QRect page = job.pageRect();
  job.painter().fillRect(QRect(0, 0, page.width() / 2, page.height() / 2), Qt::black);
  job.end();
}

TEST(ScriptedPrint, CancellingGivesNoJobAndAJobDrawsOnTheScriptedPage) {
  ScriptedDialogs dialogs;
  // With no job scripted the dialog acts as cancelled, yet the request is still logged, which is
  // why the log ends with two entries.
  EXPECT_EQ(dialogs.print(), nullptr);

  QImage page;
  dialogs.printJob = [&] {
    return std::make_unique<support::ImagePrintJob>(page, QSize(200, 100), QPageLayout::Landscape);
  };
  const auto job = dialogs.print();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->orientation(), QPageLayout::Landscape);
  EXPECT_EQ(job->pageRect(), QRect(0, 0, 200, 100));
  drawSquare(*job);
  // On a 200 x 100 page the square covers columns 0 to 99 and rows 0 to 49, so these two pixels
  // lie on either side of its corner.
  EXPECT_EQ(page.pixel(99, 49), qRgb(0, 0, 0));
  EXPECT_EQ(page.pixel(100, 50), qRgb(255, 255, 255));
  EXPECT_EQ(dialogs.log(), (std::vector<QString>{"print", "print"}));
}

TEST(ScriptedPrint, AnAbortedJobLeavesThePageBlank) {
  QImage page;
  support::ImagePrintJob job(page, QSize(40, 30));
  job.painter().fillRect(0, 0, 40, 30, Qt::black);
  job.abort();
  EXPECT_EQ(page.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(PrintJobs, PdfJobsWriteTheirFileOnlyWhenEnded) {
  QTemporaryDir dir;
  const QString done = dir.filePath("done.pdf"), dropped = dir.filePath("dropped.pdf");
  {
    support::PdfPrintJob job(done);
    EXPECT_GT(job.pageRect().height(), job.pageRect().width()); // A4 portrait
    drawSquare(job);
  }
  EXPECT_TRUE(bytesOf(done).startsWith("%PDF"));
  {
    support::PdfPrintJob job(dropped);
    // Drawn on but never ended: leaving the scope must discard the job.
    job.painter().drawText(10, 10, "x");
  }
  EXPECT_FALSE(QFile::exists(dropped));
}

TEST(PrintJobs, TheQtJobDrawsOnItsPrinterInDevicePixels) {
  QTemporaryDir dir;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(dir.filePath("page.pdf"));
  printer->setPageOrientation(QPageLayout::Landscape);
  // Has to be worked out before the printer is moved into the job, as the pointer is null
  // afterwards. The origin is set to zero because the job's page starts at its printable corner.
  const QRect expected(QPoint(0, 0), printer->pageRect(QPrinter::DevicePixel).size().toSize());
  forms::QtPrintJob job(std::move(printer));
  EXPECT_EQ(job.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(job.pageRect(), expected);
  EXPECT_GT(expected.width(), expected.height());
  drawSquare(job);
  EXPECT_TRUE(bytesOf(dir.filePath("page.pdf")).startsWith("%PDF"));
  // An ended job cannot be drawn on again.
  EXPECT_THROW(job.painter(), rtl::Exception);
}

} // namespace

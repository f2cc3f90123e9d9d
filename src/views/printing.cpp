/*
 * Prints either the marking layer with its title or the chart with its own. Both commands start
 * with the print dialog and go no further when it is cancelled; the page size is read after it,
 * because the choices made there can change it. The trajectory page is drawn here between beginDoc
 * and endDoc, while the chart is handed to printChart.
 */
#include "views/printing.h"

#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/image_box.h"
#include "views/chart_printout.h"
#include "views/print_geometry.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

namespace views {

QImage withoutColour(const QImage &picture, QColor transparent) {
  // One 32-bit pixel per QRgb is what allows the scan lines to be read and written as QRgb below.
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  // The alpha byte is left out of the comparison: with white as the key, 0xFFFFFFFF becomes 0,
  // while black, 0xFF000000, stays opaque.
  const QRgb key = transparent.rgb() & 0xFFFFFF;
  for (int y = 0; y < out.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      line[x] = (line[x] & 0xFFFFFF) == key ? 0 : (line[x] | 0xFF000000);
  }
  return out;
}

void drawTrajectoryPage(QPainter &canvas, const QString &title, const forms::ImageBox &layer,
                        const QRect &target) {
  // The text's top-left corner at (10, 10).
  if (!title.isEmpty())
    canvas.drawText(QPointF(10, 10 + QFontMetricsF(canvas.font()).ascent()), title);
  // Smoothing would blend neighbouring pixels while stretching and soften the thin rings.
  canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
  canvas.drawImage(target, withoutColour(layer.picture(), layer.transparentColor()));
}

// printdial is built on printer, so printer must stay declared before it. c_ is initialised after
// both, hence context.dialogs here rather than c_.dialogs.
Printing::Printing(Context context, QWidget *commandColumn, QWidget *trajectoryGroup,
                   QWidget *chartGroup)
    : printdial(context.dialogs, printer), c_(context) {
  Button9 = forms::wrappedButton(commandColumn, QStringLiteral("Imprimer la trajectoire"), 8, 397,
                                 100, 30);
  Button5 = forms::wrappedButton(trajectoryGroup, QStringLiteral("Imprimer la trajectoire"), 6, 99,
                                 107, 36);
  comprint = forms::button(chartGroup, QStringLiteral("Imprimer"), 633, 10, 105, 21);
  graftitre = forms::edit(chartGroup, QString(), 625, 34, 122, 21);
  for (QPushButton *b : {Button9, Button5})
    forms::connectGuarded(b, &QPushButton::clicked, b, c_.dialogs, [this] { Button5Click(); });
  forms::connectGuarded(comprint, &QPushButton::clicked, comprint, c_.dialogs,
                        [this] { comprintClick(); });
}

void Printing::Button5Click() {
  if (!printdial.execute()) return;
  const TrajectoryPlacement place = trajectoryPlacement(
      printer.orientation() == QPageLayout::Portrait, printer.pageWidth(), printer.pageHeight());
  printer.beginDoc();
  try {
    drawTrajectoryPage(printer.canvas(), c_.etiktitre.text(), c_.pic, place.target);
  } catch (...) {
    // A failure while drawing drops the job instead of ending it normally, and the exception goes
    // on to the guarded connection.
    printer.abort();
    throw;
  }
  printer.endDoc();
}

void Printing::comprintClick() {
  if (!printdial.execute()) return;
  // One line, shown as typed.
  c_.Chart1.chart()->setTitle(graftitre->text().toHtmlEscaped());
  printChart(c_.Chart1, printer, QRect(0, 0, printer.pageWidth() - 50, printer.pageHeight() - 50));
}

} // namespace views

#include "views/chart_printout.h"

#include "platform/forms/printer.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

namespace views {
namespace {

// The chart at another size while it lives, then back at its own.
class Resized {
public:
  Resized(QChart &chart, const QSizeF &size) : chart_(chart), saved_(chart.size()) {
    chart_.resize(size);
  }
  ~Resized() { chart_.resize(saved_); }
  Resized(const Resized &) = delete;
  Resized &operator=(const Resized &) = delete;

private:
  QChart &chart_;
  QSizeF saved_;
};

} // namespace

void drawChart(QChart &chart, QPainter &painter, const QRect &rect) {
  if (rect.width() <= 0 || rect.height() <= 0 || !chart.scene()) return;
  // As wide as on screen, as high as the rectangle's proportions ask: the texts keep their
  // size against the chart's.
  const qreal width = chart.size().width() > 0 ? chart.size().width() : 753;
  const QSizeF size(width, width * rect.height() / rect.width());
  Resized resized(chart, size);
  chart.scene()->render(&painter, QRectF(rect), QRectF(chart.pos(), size), Qt::IgnoreAspectRatio);
}

void printChart(QChartView &view, forms::Printer &printer, const QRect &rect) {
  printer.beginDoc();
  try {
    drawChart(*view.chart(), printer.canvas(), rect);
  } catch (...) {
    printer.abort();
    throw;
  }
  printer.endDoc();
}

} // namespace views

#pragma once
// The chart's own printing: the chart drawn into a rectangle of the printer's page, laid out
// afresh at that rectangle's proportions, as a job of its own.
#include <QRect>

class QChart;
class QChartView;
class QPainter;

namespace forms {
class Printer;
}

namespace views {

// Draws the chart into rect, laid out at rect's proportions; the chart on screen is left as
// it was.
void drawChart(QChart &chart, QPainter &painter, const QRect &rect);

// Begins a job, draws the chart into rect of its page and ends the job; a failure while drawing
// aborts the job and passes on.
void printChart(QChartView &view, forms::Printer &printer, const QRect &rect);

} // namespace views

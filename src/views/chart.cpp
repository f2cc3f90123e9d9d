/*
 * Draws a scatter chart from two columns of a text grid. A click on the button runs scancol, which
 * turns the ticked boxes into a column pair in the shared analysis state, then graf, which reads
 * that pair, parses the grid's rows and fills the series. The pair outlives the click, so graf can
 * also redraw it without a new choice. Errors in a cell's text pass through graf to the guarded
 * connection.
 */
#include "views/chart.h"

#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/string_grid.h"
#include "platform/rtl/convert.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace views {
namespace {

// Odd, so that the cross has a middle row and column: index 2 of 0 to 4.
constexpr int kPointerSize = 5;
const QColor kPointerPen(0, 0, 160);

// A cross, the pointer of every point: dark blue arms over nothing.
QImage crossPointer() {
  QImage image(kPointerSize, kPointerSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int i = 0; i < kPointerSize; ++i) {
    image.setPixelColor(i, kPointerSize / 2, kPointerPen);
    image.setPixelColor(kPointerSize / 2, i, kPointerPen);
  }
  return image;
}

void styleSeries(QScatterSeries &series) {
  // A marker image already set means the series was styled by an earlier call.
  if (!series.lightMarker().isNull()) return;
  // The same size as the image.
  series.setMarkerSize(kPointerSize);
  series.setLightMarker(crossPointer());
  series.setBorderColor(kPointerPen);
  series.setPointLabelsVisible(false);
  if (series.chart()) series.chart()->legend()->hide();
}

QAbstractAxis *axisOf(QScatterSeries &series, Qt::Orientation orientation) {
  const auto axes = series.attachedAxes();
  for (QAbstractAxis *axis : axes)
    if (axis->orientation() == orientation) return axis;
  return nullptr;
}

// Ranges a little wider than the values, so that pointers at the edges show whole.
void fitRange(QAbstractAxis *axis, qreal low, qreal high) {
  if (!axis) return;
  const qreal span = high - low;
  // Values from 0 to 10 get a margin of 0.4. Equal values have no span to take a share of, so 50
  // alone gives 45 to 55, and 0 alone gives -1 to 1 instead of an empty range.
  const qreal margin = span > 0 ? span * 0.04 : std::max(std::abs(low) * 0.1, qreal(1));
  axis->setRange(low - margin, high + margin);
}

// Shows the points, held in ascending X as the series keeps them, and fits the axes.
void showPoints(QScatterSeries &series, const QList<QPointF> &points) {
  series.replace(points);
  // With no points there is no front, back or minimum to read, so the axes keep their ranges.
  if (points.isEmpty()) return;
  const auto [ylow, yhigh] =
      std::minmax_element(points.begin(), points.end(),
                          [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
  // The ends of the list are the X limits because it is sorted; the Y limits had to be searched
  // for.
  fitRange(axisOf(series, Qt::Horizontal), points.front().x(), points.back().x());
  fitRange(axisOf(series, Qt::Vertical), ylow->y(), yhigh->y());
}

// A chosen cell's number, or the previous one when the cell is empty.
float carried(const QString &text, float previous) {
  return text.isEmpty() ? previous : rtl::ToSingle(rtl::StrToFloat(text));
}

} // namespace

Chart::Chart(analysis::AnalysisState &st, forms::Dialogs &dialogs, QWidget *page,
             const forms::StringGrid &gril)
    : st_(st), dialogs_(dialogs), gril_(gril) {
  auto *chart = new QChart();
  chart->legend()->hide();
  Series1 = new QScatterSeries(chart);
  Series1->setColor(Qt::red); // blue from the first refresh
  chart->addSeries(Series1);
  // Needs the series already in the chart, since the axes are made for the series present; axisOf
  // finds them later.
  chart->createDefaultAxes();
  // The view takes ownership of the chart, and the chart of its series, so Series1 lives no longer
  // than Chart1.
  Chart1 = new QChartView(chart, page);
  Chart1->setGeometry(4, 2, 753, 428);

  GroupBox8 = new QGroupBox(QStringLiteral("Choix des axes à afficher"), page);
  GroupBox8->setGeometry(5, 430, 753, 60);
  // Left, top and width of each box, indexed by column number; row 0 is a filler, as ch[0] stays
  // null.
  const int place[11][3] = {{0, 0, 0},     {13, 26, 59},  {88, 16, 57},  {88, 36, 51},
                            {152, 26, 57}, {226, 16, 57}, {226, 36, 61}, {291, 26, 61},
                            {370, 16, 61}, {370, 36, 61}, {430, 26, 61}};
  QFont small = page->font();
  small.setPixelSize(10);
  for (int k = 1; k <= analysis::kChartColumns; ++k) {
    ch[k] = new QCheckBox(GroupBox8);
    ch[k]->setFont(small);
    ch[k]->setGeometry(place[k][0], place[k][1], place[k][2], 16);
  }
  ch[1]->setChecked(true);
  ch[5]->setChecked(true);
  auto *bevel1 = new QFrame(GroupBox8);
  bevel1->setFrameShape(QFrame::VLine);
  bevel1->setGeometry(497, 11, 7, 46);
  comactu =
      forms::wrappedButton(GroupBox8, QStringLiteral("Actualiser le graphique"), 514, 14, 105, 36);
  forms::connectGuarded(comactu, &QPushButton::clicked, comactu, dialogs_,
                        [this] { comactuClick(); });
}

void Chart::scancol() {
  int ticked = 0;
  for (int k = 1; k <= analysis::kChartColumns; ++k) {
    // The ticks are stored even when their number is then refused.
    st_.colchoix[k] = ch[k]->isChecked() ? 1 : 0;
    ticked += st_.colchoix[k];
  }
  if (ticked != 2) {
    dialogs_.messageBox(QStringLiteral("Il faut deux colonnes"),
                        QStringLiteral("Construction de graphique"), forms::MsgIcon::Information,
                        forms::MsgButtons::OK);
    // colx and coly keep the earlier pair, which graf then draws again after a click.
    return;
  }
  // The highest ticked column becomes Y and the lowest X: ticks on 2 and 7 give colx 2 and coly 7.
  for (int k = analysis::kChartColumns; k >= 1; --k)
    if (st_.colchoix[k] == 1) {
      st_.coly = k;
      break;
    }
  for (int k = 1; k <= analysis::kChartColumns; ++k)
    if (st_.colchoix[k] == 1) {
      st_.colx = k;
      break;
    }
}

void Chart::graf() {
  styleSeries(*Series1);
  // Cleared before the test below, so that without a pair the chart shows empty.
  Series1->clear();
  Series1->setColor(Qt::blue);
  // No pair chosen yet: column 0 names the points and holds no numbers.
  if (st_.colx == 0 || st_.coly == 0) return;

  // Declared outside the loop to carry each number down to the empty cells under it; an empty cell
  // in the first row counts as 0.
  float x = 0, y = 0;
  QList<QPointF> points;
  try {
    // Row 0 holds the headings, used as axis titles below; the first row with an empty column 0
    // ends the table.
    for (int r = 1; r < gril_.rowCount() && !gril_.cell(0, r).isEmpty(); ++r) {
      x = carried(gril_.cell(st_.colx, r), x);
      y = carried(gril_.cell(st_.coly, r), y);
      // After the points of equal X already there.
      const auto at = std::upper_bound(points.begin(), points.end(), qreal(x),
                                       [](qreal v, const QPointF &p) { return v < p.x(); });
      // Keeps the list sorted at each step: X 2 goes between 1 and 3, and a second 3 goes after
      // the first.
      points.insert(at, QPointF(x, y));
    }
  } catch (...) {
    // A text that is no number stops the reading, but the points of the rows above it are still
    // shown.
    showPoints(*Series1, points);
    throw;
  }
  showPoints(*Series1, points);

  if (QAbstractAxis *axis = axisOf(*Series1, Qt::Horizontal))
    axis->setTitleText(gril_.cell(st_.colx, 0));
  if (QAbstractAxis *axis = axisOf(*Series1, Qt::Vertical))
    axis->setTitleText(gril_.cell(st_.coly, 0));
}

void Chart::comactuClick() {
  scancol();
  graf();
}

} // namespace views

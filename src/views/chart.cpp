// The "Graphique" tab: the choice of two table columns and the cloud of points they give.
#include "app/tform1.h"
#include "platform/forms/string_grid.h"
#include "platform/rtl/convert.h"

#include <QCheckBox>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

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
  if (!series.lightMarker().isNull()) return;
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
  const qreal margin = span > 0 ? span * 0.04 : std::max(std::abs(low) * 0.1, qreal(1));
  axis->setRange(low - margin, high + margin);
}

// Shows the points, held in ascending X as the series keeps them, and fits the axes.
void showPoints(QScatterSeries &series, const QList<QPointF> &points) {
  series.replace(points);
  if (points.isEmpty()) return;
  const auto [ylow, yhigh] =
      std::minmax_element(points.begin(), points.end(),
                          [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
  fitRange(axisOf(series, Qt::Horizontal), points.front().x(), points.back().x());
  fitRange(axisOf(series, Qt::Vertical), ylow->y(), yhigh->y());
}

// A chosen cell's number, or the previous one when the cell is empty.
float carried(const QString &text, float previous) {
  return text.isEmpty() ? previous : rtl::ToSingle(rtl::StrToFloat(text));
}

} // namespace

void TForm1::scancol() {
  int ticked = 0;
  for (int k = 1; k <= analysis::kChartColumns; ++k) {
    st.colchoix[k] = ch[k]->isChecked() ? 1 : 0;
    ticked += st.colchoix[k];
  }
  if (ticked != 2) {
    dialogs_.messageBox(QStringLiteral("Il faut deux colonnes"),
                        QStringLiteral("Construction de graphique"), forms::MsgIcon::Information,
                        forms::MsgButtons::OK);
    return;
  }
  for (int k = analysis::kChartColumns; k >= 1; --k)
    if (st.colchoix[k] == 1) {
      st.coly = k;
      break;
    }
  for (int k = 1; k <= analysis::kChartColumns; ++k)
    if (st.colchoix[k] == 1) {
      st.colx = k;
      break;
    }
}

void TForm1::graf() {
  styleSeries(*Series1);
  Series1->clear();
  Series1->setColor(Qt::blue);
  // No pair chosen yet: column 0 names the points and holds no numbers.
  if (st.colx == 0 || st.coly == 0) return;

  float x = 0, y = 0;
  QList<QPointF> points;
  try {
    for (int r = 1; r < gril->rowCount() && !gril->cell(0, r).isEmpty(); ++r) {
      x = carried(gril->cell(st.colx, r), x);
      y = carried(gril->cell(st.coly, r), y);
      // After the points of equal X already there.
      const auto at = std::upper_bound(points.begin(), points.end(), qreal(x),
                                       [](qreal v, const QPointF &p) { return v < p.x(); });
      points.insert(at, QPointF(x, y));
    }
  } catch (...) {
    showPoints(*Series1, points);
    throw;
  }
  showPoints(*Series1, points);

  if (QAbstractAxis *axis = axisOf(*Series1, Qt::Horizontal))
    axis->setTitleText(gril->cell(st.colx, 0));
  if (QAbstractAxis *axis = axisOf(*Series1, Qt::Vertical))
    axis->setTitleText(gril->cell(st.coly, 0));
}

void TForm1::comactuClick() {
  scancol();
  graf();
}

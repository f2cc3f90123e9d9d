/*
 * Turns the point list into the table of times, positions, distances, speeds and accelerations,
 * writing each computed value both to the state and to the grid. Scale and time step come first,
 * since all later values depend on them. Speeds are then derived from neighbouring points and
 * accelerations from neighbouring speeds, so each stage has one row less than the one before.
 */
#include "analysis/kinematics.h"

#include "platform/rtl/convert.h"
#include "platform/rtl/format.h"

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

using Extended = long double;

const QString kPixelHeaders[] = {
    QStringLiteral("X (px)"),     QStringLiteral("Y (px)"),     QStringLiteral("d (px)"),
    QStringLiteral("Vx (px/s)"),  QStringLiteral("Vy (px/s)"),  QStringLiteral("V (px/s)"),
    QStringLiteral("ax (px/s²)"), QStringLiteral("ay (px/s²)"), QStringLiteral("a (px/s²)")};

const QString kCalibratedHeaders[] = {
    QStringLiteral("X (mm)"),    QStringLiteral("Y (mm)"),    QStringLiteral("d (mm)"),
    QStringLiteral("Vx (m/s)"),  QStringLiteral("Vy (m/s)"),  QStringLiteral("V (m/s)"),
    QStringLiteral("ax (m/s²)"), QStringLiteral("ay (m/s²)"), QStringLiteral("a (m/s²)")};

// Entry 0 of headers goes to column 2; the heading of column 1 is the same in both modes and is
// written by fillTable.
void writeHeaders(Cells &gril, const QString (&headers)[9]) {
  gril.setCell(0, 0, QStringLiteral("Numéro point"));
  for (int c = 2; c <= 10; ++c)
    gril.setCell(c, 0, headers[c - 2]);
}

QString twoDecimals(Extended v) {
  return rtl::FormatFloat(QStringLiteral("##0.0#"), v);
}
QString threeDecimals(Extended v) {
  return rtl::FormatFloat(QStringLiteral("##0.0##"), v);
}

} // namespace

FillResult fillTable(AnalysisState &s, Cells &gril, TableControls &controls) {
  const bool pixelMode = s.distetal == 0;
  if (pixelMode) {
    s.echelle = 1;
    writeHeaders(gril, kPixelHeaders);
  } else {
    writeHeaders(gril, kCalibratedHeaders);
    const Extended length = rtl::StrToFloat(controls.longetalontxt());
    // The factor 10 turns centimetres into millimetres: a 10 cm standard that spans 200 pixels
    // gives 10 * 10 / 200 = 0.5 mm per pixel. This branch runs only when distetal is not 0, so the
    // division is defined.
    s.echelle = rtl::ToSingle(length * 10.0f / s.distetal);
  }
  if (controls.tautxt().isEmpty()) controls.setTautxt(QStringLiteral("0"));
  gril.setCell(1, 0, QStringLiteral("t (ms)"));
  s.tau = rtl::ToSingle(rtl::StrToFloat(controls.tautxt()) * 0.001L);
  // The captions are copied from the header row, so the headers, column 1 included, must be
  // written before this loop.
  for (int k = 1; k <= 10; ++k)
    controls.setCheckCaption(k, gril.cell(k, 0));
  // tau is a divisor below. Leaving here keeps the old rows, though headers, captions and scale
  // are already new.
  if (s.tau == 0) return FillResult::ZeroTimeStep;

  const int n = s.listLength();
  // One row for the header and one per point: up to 200 points keep 201 rows, 201 points need 202.
  const int rows = std::max(kTableRows, n + 1);
  if (gril.rowCount() != rows) gril.setRowCount(rows);
  for (int r = 1; r < rows; ++r)
    for (int c = 0; c < kTableColumns; ++c)
      gril.setCell(c, r, QString());

  // Row r >= 2 shows the middle of the interval that ends at point r - 1.
  gril.setCell(1, 1, rtl::FormatFloat(QStringLiteral("##0"), 0));
  // With tau at 0.04 s, row 2 shows 20 ms and row 3 shows 60 ms.
  for (int i = 1; i < n; ++i)
    gril.setCell(1, i + 1,
                 rtl::FormatFloat(QStringLiteral("##0"), (Extended(i) - 0.5f) * s.tau * 1000.0f));

  // Any caption other than "+" counts as the opposite direction.
  s.sensx = controls.xdroitCaption() == QStringLiteral("+") ? 1 : -1;
  s.sensy = controls.ybasCaption() == QStringLiteral("+") ? 1 : -1;

  // Metres per second from millimetres per second in calibrated mode.
  const Extended k = pixelMode ? 1.0L : 0.001L;
  for (int i = 0; i < n; ++i) {
    gril.setCell(0, i + 1, QStringLiteral("pt") + QString::number(i));
    gril.setCell(2, i + 1, twoDecimals((Extended(s.ptx[i]) - s.origx) * s.sensx * s.echelle));
    gril.setCell(3, i + 1, twoDecimals((Extended(s.pty[i]) - s.origy) * s.sensy * s.echelle));
    // The last point starts no interval. The values of interval i go to slot i and to row i + 2,
    // the row of the point that ends it.
    if (i + 1 >= n) continue;
    const Extended dx = Extended(s.ptx[i + 1]) - s.ptx[i];
    const Extended dy = Extended(s.pty[i + 1]) - s.pty[i];
    s.tabd[i] = rtl::ToSingle(std::sqrt(dx * dx + dy * dy) * s.echelle);
    gril.setCell(4, i + 2, twoDecimals(s.tabd[i]));
    // With 10 pixels, 0.5 mm per pixel and 0.04 s, this gives 0.001 * 0.5 * 10 / 0.04 = 0.125 m/s.
    // The axis sign applies to the components only; distance and speed are never negative.
    s.tabvx[i] = rtl::ToSingle(s.sensx * k * s.echelle * dx / s.tau);
    gril.setCell(5, i + 2, twoDecimals(s.tabvx[i]));
    s.tabvy[i] = rtl::ToSingle(s.sensy * k * s.echelle * dy / s.tau);
    gril.setCell(6, i + 2, twoDecimals(s.tabvy[i]));
    const Extended vx = s.tabvx[i], vy = s.tabvy[i];
    s.tabv[i] = rtl::ToSingle(std::sqrt(vx * vx + vy * vy));
    gril.setCell(7, i + 2, twoDecimals(s.tabv[i]));
  }
  s.derligne = n;

  // Stops at the first pair of intervals in which either speed is 0.
  for (int i = 0; i <= n - 3 && s.tabv[i] != 0 && s.tabv[i + 1] != 0; ++i) {
    // Speeds i and i + 1 cover points i to i + 2, so the result goes to row i + 3, the row of
    // point i + 2; fewer than three points give none. Once the loop stops, the remaining
    // acceleration cells stay blank from the clearing above.
    s.tabax[i] = rtl::ToSingle((Extended(s.tabvx[i + 1]) - s.tabvx[i]) / s.tau);
    gril.setCell(8, i + 3, threeDecimals(s.tabax[i]));
    s.tabay[i] = rtl::ToSingle((Extended(s.tabvy[i + 1]) - s.tabvy[i]) / s.tau);
    gril.setCell(9, i + 3, threeDecimals(s.tabay[i]));
    const Extended ax = s.tabax[i], ay = s.tabay[i];
    s.taba[i] = rtl::ToSingle(std::sqrt(ax * ax + ay * ay));
    gril.setCell(10, i + 3, threeDecimals(s.taba[i]));
  }
  return FillResult::Filled;
}

} // namespace analysis

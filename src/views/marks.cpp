/*
 * Draws the small rings that stand for points on a canvas, and erases them. Black and red rings
 * share one helper, whose clear brush keeps the picture visible inside them, while erasing covers
 * an area with white. After a deletion the order matters: the white disc first, then the removal
 * from the list, then the redrawing of the neighbours it damaged.
 */
#include "views/marks.h"

#include "platform/forms/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace views {
namespace {

void ellipse(forms::Canvas &canvas, const analysis::Box &b) {
  canvas.ellipse(b.left, b.top, b.right, b.bottom);
}

// A mark's box (centre +-2) meets the disc's box (centre +-4) when the centres are less
// than 6 pixels apart on both axes.
bool nearDisc(long double px, long double py, int x, int y) {
  return std::fabs(px - x) < 6 && std::fabs(py - y) < 6;
}

void ring(forms::Canvas &canvas, const analysis::Box &box, const QColor &colour) {
  canvas.setBrushStyle(forms::BrushStyle::Clear);
  canvas.setPenStyle(forms::PenStyle::Solid);
  canvas.setPenColor(colour);
  ellipse(canvas, box);
}

} // namespace

void drawPointMark(forms::Canvas &canvas, int x, int y) {
  drawPointMark(canvas, analysis::markBox(x, y));
}

void drawPointMark(forms::Canvas &canvas, const analysis::Box &box) {
  ring(canvas, box, Qt::black);
}

void drawCalibrationMark(forms::Canvas &canvas, int x, int y) {
  ring(canvas, analysis::markBox(x, y), QColor(255, 0, 0));
}

void paintOut(forms::Canvas &canvas, const analysis::Box &box) {
  canvas.setPenStyle(forms::PenStyle::Solid);
  canvas.setPenColor(Qt::white);
  canvas.setBrushColor(Qt::white);
  ellipse(canvas, box);
}

void paintOutDeleted(forms::Canvas &canvas, int x, int y) {
  canvas.setPenColor(Qt::white);
  canvas.setPenStyle(forms::PenStyle::Clear);
  canvas.setBrushStyle(forms::BrushStyle::Clear);
  canvas.setBrushColor(Qt::white);
  // The sum is made in 64 bits and then clamped, so a coordinate close to the end of the int range
  // stops there instead of overflowing.
  const auto at = [](int v, int d) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + d, INT_MIN, INT_MAX));
  };
  canvas.ellipse(at(x, -4), at(y, -4), at(x, 4), at(y, 4));
}

void redrawMarksNear(forms::Canvas &canvas, const analysis::AnalysisState &st, int x, int y) {
  const int n = st.listLength();
  for (int i = 0; i < n; ++i) {
    // With the disc at x = 100, a mark at 105 is drawn again, since its box 103 to 107 enters 96
    // to 104; one at 106 is left alone.
    if (!nearDisc(st.ptx[i], st.pty[i], x, y)) continue;
    drawPointMark(canvas, analysis::markBox(st.ptx[i], st.pty[i]));
  }
  // A calibration point is taken while its series has reached it or its pair is complete.
  const bool pair = st.etalx[1] != 0;
  // With netal at 1 and etalx[1] still 0, the first calibration point alone is considered; once
  // etalx[1] is set, both are, whatever netal holds.
  for (int k = 0; k < 2; ++k)
    if ((pair || st.netal > k) && nearDisc(st.etalx[k], st.etaly[k], x, y))
      drawCalibrationMark(canvas, st.etalx[k], st.etaly[k]);
}

} // namespace views

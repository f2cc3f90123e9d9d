#include "views/print_geometry.h"

#include <cmath>

namespace views {
namespace {

using Extended = long double;

// To the nearest whole number, halves to even (the default rounding mode).
int roundEven(Extended v) {
  return static_cast<int>(std::nearbyintl(v));
}

} // namespace

// Single precision stored, extended precision evaluated, in the order written.
TrajectoryPlacement trajectoryPlacement(bool portrait, int pageWidth, int pageHeight) {
  TrajectoryPlacement p{};
  p.k = portrait ? static_cast<float>(Extended(pageWidth) / kLayerWidth)
                 : static_cast<float>(Extended(pageHeight) / kLayerHeight);
  const Extended fill = 0.9L;
  p.left = static_cast<float>((pageWidth - kLayerWidth * Extended(p.k) * fill) / 2);
  p.top = static_cast<float>((pageHeight - kLayerHeight * Extended(p.k) * fill) / 2);
  const int left = roundEven(p.left);
  const int top = roundEven(p.top);
  const int right = roundEven(kLayerWidth * Extended(p.k) * fill + p.left);
  const int bottom = roundEven(kLayerHeight * Extended(p.k) * fill + p.top);
  p.target = QRect(left, top, right - left, bottom - top);
  return p;
}

} // namespace views

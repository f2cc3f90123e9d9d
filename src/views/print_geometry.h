#pragma once
// Where the trajectory print puts the marking layer on the page: scaled to 90 % of the page's
// width (portrait) or height (landscape), centred both ways, never clipped.
#include <QRect>

namespace views {

constexpr int kLayerWidth = 640;
constexpr int kLayerHeight = 480;

struct TrajectoryPlacement {
  float k;    // scale, page pixels per layer pixel
  float left; // margins, as stored
  float top;
  QRect target; // the edges rounded, halves to even; the left edge may be negative
};

// page: the printable area's width and height in device pixels.
TrajectoryPlacement trajectoryPlacement(bool portrait, int pageWidth, int pageHeight);

} // namespace views

// Where the trajectory print puts the layer: single precision stored, extended precision
// evaluated, edges rounded halves to even, nothing clipped.
#include "views/print_geometry.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  bool portrait;
  int width, height;
  float k, left, top;
  int l, t, r, b; // edges of the target rectangle
};

TEST(TrajectoryPlacement, ScalesCentresAndRoundsHalvesToEven) {
  const Case cases[] = {
      // A4 at 600 dpi: 90 % of the width, centred.
      {true, 4960, 7016, 7.75f, 248, 1834, 248, 1834, 4712, 5182},
      // Left margin 32.5 goes down to 32, right edge 617.5 up to 618.
      {true, 650, 900, 1.015625f, 32.5f, 230.625f, 32, 231, 618, 669},
      {true, 30, 100, 0.046875f, 1.5f, 39.875f, 2, 40, 28, 60},
      // Landscape: 90 % of the height; k is 800 / 480 held in single precision.
      {false, 1000, 800, 1.66666663f, 20.0000114f, 40.0000076f, 20, 40, 980, 760},
      // Narrower than 1.2 times its height: wider than the page, left edge negative.
      {false, 900, 800, 1.66666663f, -29.9999886f, 40.0000076f, -30, 40, 930, 760},
      {false, 70, 90, 0.1875f, -19, 4.5f, -19, 4, 89, 86},
  };
  for (const Case &c : cases) {
    const auto p = views::trajectoryPlacement(c.portrait, c.width, c.height);
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(p.k, c.k);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.target, QRect(QPoint(c.l, c.t), QPoint(c.r - 1, c.b - 1)));
  }
}

} // namespace

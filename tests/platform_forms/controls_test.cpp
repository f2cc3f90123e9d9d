/*
 * Checks the drawing canvas, the speed button, the string grid and the pipe filter conversion
 * directly, with no window shown. The canvas tests paint on a small white image and then read its
 * pixels, so every expectation about shape is one about colour. The button and grid tests act on
 * widgets under a throwaway parent and read their state back after each step, so later
 * expectations depend on the earlier calls.
 */
#include "platform/forms/canvas.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/string_grid.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The mask drops the top byte, so alpha has no part in the count.
int nonWhite(const QImage &img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

QImage white(int w = 40, int h = 30) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

TEST(QtFilter, TurnsPipeFiltersIntoQtFilters) {
  const std::pair<const char *, const char *> cases[] = {
      {"Fichiers AVI (*.avi)|*.avi", "Fichiers AVI (*.avi)"},
      {"Fichiers TRJ (*.trj)|*.trj", "Fichiers TRJ (*.trj)"},
      {"Images|*.bmp;*.jpg|Tous|*.*", "Images (*.bmp *.jpg);;Tous (*.*)"},
      {"All (*.jpg;*.bmp)|*.jpg;*.bmp|Bitmaps (*.bmp)|*.bmp", "All (*.jpg *.bmp);;Bitmaps (*.bmp)"},
  };
  for (const auto &[in, out] : cases)
    EXPECT_EQ(forms::qtFilter(in).toStdString(), out) << in;
}

TEST(Canvas, EllipsesStayInTheirBoxAndPaintingOutCoversThem) {
  for (const QRect box : {QRect(QPoint(8, 8), QPoint(12, 12)), QRect(QPoint(3, 5), QPoint(20, 9)),
                          QRect(QPoint(-2, -2), QPoint(2, 2))}) {
    QImage img = white();
    forms::Canvas canvas(img, {});
    canvas.setPenColor(Qt::black);
    canvas.setBrushStyle(forms::BrushStyle::Clear);
    // The corners go in as they are, and right and bottom are exclusive: for the box 8 to 12, ink
    // may lie on 8 to 11 only. The box starting at -2 also makes the shape cross the image's edge.
    canvas.ellipse(box.left(), box.top(), box.right(), box.bottom());
    EXPECT_GT(nonWhite(img), 0);
    // Nothing on the box's right column or bottom row, nothing outside.
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (x < box.left() || x >= box.right() || y < box.top() || y >= box.bottom()) {
          ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
        }
    canvas.setPenColor(Qt::white);
    canvas.setBrushColor(Qt::white); // makes the clear brush solid
    EXPECT_EQ(canvas.brush().style, forms::BrushStyle::Solid);
    // Same box in white with a filled inside: one black pixel left over would mean that outline
    // and fill cover different areas.
    canvas.ellipse(box.left(), box.top(), box.right(), box.bottom());
    EXPECT_EQ(nonWhite(img), 0);
  }
}

TEST(Canvas, LinesLeaveOutTheirEndAndAreClipped) {
  QImage img = white();
  forms::Canvas canvas(img, {});
  canvas.moveTo(2, 2);
  canvas.lineTo(10, 2);
  EXPECT_EQ(img.pixel(2, 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(img.pixel(9, 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(img.pixel(10, 2) & 0xFFFFFF, 0xFFFFFFu);
  canvas.lineTo(10, 2); // to itself: nothing
  EXPECT_EQ(img.pixel(10, 2) & 0xFFFFFF, 0xFFFFFFu);
  // Only the drawing is clipped, here at column 39 of a 40 pixel wide image; the pen position
  // keeps the full coordinate.
  canvas.lineTo(2000000000, 2);
  EXPECT_EQ(img.pixel(39, 2) & 0xFFFFFF, 0u);
  EXPECT_EQ(canvas.penPos(), QPoint(2000000000, 2));
}

TEST(SpeedButton, PressingOneReleasesTheOtherOfItsGroupWithoutItsClick) {
  QWidget parent;
  // Buttons a and b share group 1, while other is alone in group 2 and so must stay down
  // throughout.
  forms::SpeedButton a(&parent, 1, true), b(&parent, 1, true), other(&parent, 2, true);
  QSignalSpy clickedA(&a, &QToolButton::clicked);
  a.click();
  other.click();
  EXPECT_TRUE(a.down());
  b.click();
  EXPECT_TRUE(b.down());
  EXPECT_FALSE(a.down());
  EXPECT_TRUE(other.down());
  // Still one: b's click released a, but a's own clicked signal was not emitted for it.
  EXPECT_EQ(clickedA.count(), 1);
  b.click(); // all up allowed
  EXPECT_FALSE(b.down());
}

TEST(StringGrid, DeletingARowMovesTheRowsBelowUp) {
  QWidget parent;
  forms::StringGrid grid(&parent, 3, 6);
  // Rows 1 to 4 hold their own number and row 5 stays empty, so after row 2 goes, "3" and "4" move
  // up and the empty row arrives at 4.
  for (int r = 1; r <= 4; ++r)
    grid.setCell(1, r, QString::number(r));
  grid.setCurrent(1, 2);
  grid.deleteRow(2);
  EXPECT_EQ(grid.rowCount(), 5);
  EXPECT_EQ(grid.cell(1, 1), "1");
  EXPECT_EQ(grid.cell(1, 2), "3");
  EXPECT_EQ(grid.cell(1, 3), "4");
  EXPECT_EQ(grid.cell(1, 4), "");
  // The current row keeps its number, not its content: row 2 now shows "3".
  EXPECT_EQ(grid.row(), 2);
  grid.setCurrent(0, 0); // fixed cells never become current
  EXPECT_EQ(grid.row(), 2);
}

} // namespace

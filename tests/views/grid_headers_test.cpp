// The titles of the point grid and of the values table stay in sight down a long list.
#include "analysis_window.h"
#include "platform/forms/image_box.h"
#include "support/grid_sight.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

namespace {

class GridHeadersTest : public AnalysisWindowTest {
protected:
  // Turns the wheel over the grid until row `row` shows at the bottom of it.
  static void wheelDownTo(forms::StringGrid &grid, int row) {
    // The loop looks 5 pixels above the bottom edge and turns one notch (-120) at a time until the
    // wanted row is there. Where no row lies at that spot, indexAt gives row -1 and the turning
    // goes on; the limit of 100 ends it if the grid cannot scroll that far.
    QWidget *area = grid.viewport();
    const QPoint middle = area->rect().center();
    for (int turns = 0; turns < 100 && grid.indexAt({middle.x(), area->height() - 5}).row() < row;
         ++turns) {
      QWheelEvent wheel(middle, area->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(area, &wheel);
    }
  }
};

TEST_F(GridHeadersTest, SixtyPointsDownThePointGridKeepItsTitlesInSight) {
  form1->show();
  // Each point gets its own x, so a cell's text tells its row: the 60th point, pt59, has x 10 + 10
  // * 59 = 600.
  for (int i = 0; i < 60; ++i)
    QTest::mouseClick(form1->marking().pic, Qt::LeftButton, {}, QPoint(10 + 10 * i, 100 + i));
  form2->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form2.get()));
  forms::StringGrid &grid = *form2->grillpt;
  wheelDownTo(grid, 60);
  const int last = grid.rowViewportPosition(60) + 10; // the row of the 60th point
  ASSERT_EQ(support::seenAt(grid, {40, last}).text(), QString::number(10 + 10 * 59));
  // Row 1 must have scrolled out of the top, otherwise titles in sight would prove nothing.
  ASSERT_GT(grid.indexAt({40, 5}).row(), 1);

  EXPECT_EQ(support::seenAt(grid, {40, 5}).text(), "x (pix)");
  EXPECT_EQ(support::seenAt(grid, {72, 5}).text(), "y (pix)");
  const support::SeenCell name = support::seenAt(grid, {10, last});
  // The name comes from the separate view of the fixed column, not from the grid's own viewport.
  EXPECT_EQ(name.widget, grid.fixedColumnView().viewport());
  EXPECT_EQ(name.text(), "pt59");
  // The grid's own cells must still hold the titles and names at their usual places.
  EXPECT_EQ(grid.cell(1, 0), "x (pix)");
  EXPECT_EQ(grid.cell(0, 60), "pt59");
}

TEST_F(GridHeadersTest, SixtyPointsDownTheValuesTableKeepItsHeadersInSight) {
  std::vector<QPointF> points;
  for (int i = 0; i < 60; ++i)
    points.emplace_back(10 + 10 * i, 100);
  setPoints(points);
  form1->show();
  form1->PageControl1->setCurrentWidget(form1->TabSheet3);
  QTest::mouseClick(form1->table().comcalc, Qt::LeftButton);
  forms::StringGrid &grid = *form1->table().gril;
  wheelDownTo(grid, 60);
  const int last = grid.rowViewportPosition(60) + 10;
  // The table shows X with one decimal, so the 60th point reads 600.0 here.
  ASSERT_EQ(support::seenAt(grid, {150, last}).text(), "600.0");
  ASSERT_GT(grid.indexAt({100, 5}).row(), 1);

  // The positions 10, 80 and 150 fall in columns 0, 1 and 2.
  EXPECT_EQ(support::seenAt(grid, {10, 5}).text(), QString::fromUtf8("Numéro point"));
  EXPECT_EQ(support::seenAt(grid, {80, 5}).text(), "t (ms)");
  EXPECT_EQ(support::seenAt(grid, {150, 5}).text(), "X (px)");
  EXPECT_EQ(support::seenAt(grid, {10, last}).text(), "pt59");
  EXPECT_EQ(cell(0, 0), QString::fromUtf8("Numéro point"));
  EXPECT_EQ(cell(2, 0), "X (px)");
}

} // namespace

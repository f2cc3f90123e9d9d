// The fixed row and column of the string grid stay in sight while the other cells scroll.
#include "platform/forms/string_grid.h"
#include "support/grid_sight.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class FixedCellsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Wider and taller than its frame: it scrolls both ways.
    grid = new forms::StringGrid(&window, 5, 80, 40);
    grid->setGeometry(0, 0, 150, 200);
    for (int c = 1; c < 5; ++c)
      grid->setCell(c, 0, QStringLiteral("h%1").arg(c));
    for (int r = 1; r < 80; ++r) {
      grid->setCell(0, r, QStringLiteral("r%1").arg(r));
      for (int c = 1; c < 5; ++c)
        grid->setCell(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }
    window.resize(200, 250);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  support::SeenCell at(QPoint inViewport) const { return support::seenAt(*grid, inViewport); }
  static QString text(const support::SeenCell &s) { return s.text(); }

  void scrollToEnd() {
    grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    grid->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  }

  QWidget window;
  forms::StringGrid *grid = nullptr;
};

TEST_F(FixedCellsTest, ScrolledToTheEndTheHeadersStayInSightAndKeepTheirAddresses) {
  scrollToEnd();
  const int bottom = grid->viewport()->height() - 5;
  const int right = grid->viewport()->width() - 5;
  // The last cell came into sight at the bottom right.
  EXPECT_EQ(text(at({right, bottom})), "4,79");
  ASSERT_GT(grid->indexAt({60, 5}).row(), 0); // the grid's own top row has scrolled away

  const support::SeenCell corner = at({5, 5});
  EXPECT_EQ(corner.widget, grid->fixedCornerView().viewport());
  EXPECT_EQ(text(corner), "");
  EXPECT_EQ(corner.index, grid->model()->index(0, 0));

  // Over each scrolled column stands its own title; left of each scrolled row its name.
  for (int x = 45; x < right; x += 40) {
    const support::SeenCell title = at({x, 5});
    EXPECT_EQ(title.widget, grid->fixedRowView().viewport()) << x;
    EXPECT_EQ(title.index.row(), 0);
    EXPECT_EQ(title.index.column(), grid->indexAt({x, bottom}).column()) << x;
    EXPECT_EQ(text(title), QStringLiteral("h%1").arg(title.index.column()));
  }
  for (int y = 25; y < bottom; y += 20) {
    const support::SeenCell name = at({5, y});
    EXPECT_EQ(name.widget, grid->fixedColumnView().viewport()) << y;
    EXPECT_EQ(name.index.column(), 0);
    EXPECT_EQ(name.index.row(), grid->indexAt({right, y}).row()) << y;
    EXPECT_EQ(text(name), QStringLiteral("r%1").arg(name.index.row()));
  }
  EXPECT_FALSE(grid->fixedRowView().viewport()->visibleRegion().isEmpty());
  EXPECT_FALSE(grid->fixedColumnView().viewport()->visibleRegion().isEmpty());

  // cells() reads and writes the fixed cells where they always were.
  EXPECT_EQ(grid->cell(1, 0), "h1");
  EXPECT_EQ(grid->cell(0, 79), "r79");
  grid->setCell(4, 0, "titre");
  EXPECT_EQ(text(at({right, 5})), "titre");
}

TEST_F(FixedCellsTest, ACellMadeCurrentComesOutFromUnderTheFixedCells) {
  scrollToEnd();
  grid->setCurrent(1, 1);
  const QRect cell = grid->visualRect(grid->model()->index(1, 1));
  EXPECT_GE(cell.top(), grid->rowHeight(0));
  EXPECT_GE(cell.left(), grid->columnWidth(0));
  EXPECT_EQ(text(at(cell.center())), "1,1");
  // Down the keys, the current row stays in sight below the titles.
  for (int i = 0; i < 20; ++i)
    QTest::keyClick(grid, Qt::Key_Down);
  for (int i = 0; i < 20; ++i)
    QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(grid->row(), 1);
  EXPECT_EQ(text(at(grid->visualRect(grid->currentIndex()).center())), "1,1");
}

TEST_F(FixedCellsTest, TheWheelOverTheTitlesScrollsTheGrid) {
  const QTableView &titles = grid->fixedRowView();
  QWheelEvent wheel(QPointF(60, 5), titles.viewport()->mapToGlobal(QPointF(60, 5)), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(titles.viewport(), &wheel);
  const int top = grid->verticalScrollBar()->value();
  EXPECT_GT(top, 0);
  EXPECT_EQ(titles.verticalScrollBar()->value(), 0); // the titles themselves stay
  EXPECT_EQ(text(at({5, 25})), QStringLiteral("r%1").arg(top + 1));
}

} // namespace

/*
 * Shows a table whose first row and column stay put, by laying three extra views over the edges of
 * the scrolling one. Sizes and scroll positions flow from the grid to those views through signals
 * and placeFixedViews. Items of the fixed cells are created up front and made unselectable, while
 * other cells get an item only when a text is written. cellSelected is reported from two places, a
 * change of the current cell and a repeated click on it, with pressedOnCurrent_ keeping a click
 * from being reported twice. Qt's calls take row before column; the grid's own take column first.
 */
#include "platform/forms/string_grid.h"

#include "platform/forms/fixed_cells_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace forms {

StringGrid::StringGrid(QWidget *parent, int colCount, int rowCount, int defaultColWidth)
    : QTableWidget(rowCount, colCount, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(defaultColWidth);
  verticalHeader()->setDefaultSectionSize(20);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  fillFixedCells();
  connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
    // Also filters out the -1 that Qt reports when no cell is current.
    if (row >= 1 && col >= 1) emit cellSelected(col, row);
  });
  // A click on the cell that was already current selects it again; a click that makes a cell
  // current has already reported it.
  connect(this, &QTableWidget::cellClicked, this, [this](int row, int col) {
    // Read and cleared at once, so that one press accounts for at most one repeated selection.
    const bool again = pressedOnCurrent_;
    pressedOnCurrent_ = false;
    if (again && row >= 1 && col >= 1 && row == currentRow() && col == currentColumn())
      emit cellSelected(col, row);
  });
  buildFixedViews();
}

void StringGrid::buildFixedViews() {
  fixedColumn_ = new FixedCellsView(*this);
  fixedRow_ = new FixedCellsView(*this);
  fixedCorner_ = new FixedCellsView(*this);
  for (FixedCellsView *v : {fixedColumn_, fixedRow_, fixedCorner_})
    v->show();
  // The views have headers of their own, so a new column width must be passed on or the fixed
  // cells would no longer line up with the grid.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
    for (FixedCellsView *v : {fixedColumn_, fixedRow_, fixedCorner_})
      v->setColumnWidth(col, size);
    placeFixedViews();
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
    for (FixedCellsView *v : {fixedColumn_, fixedRow_, fixedCorner_})
      v->setRowHeight(row, size);
    placeFixedViews();
  });
  // The fixed column follows the rows up and down, the fixed row the columns sideways.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, fixedColumn_->verticalScrollBar(),
          &QScrollBar::setValue);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, fixedRow_->horizontalScrollBar(),
          &QScrollBar::setValue);
  // A view whose range changes later (rows added) takes the grid's place again.
  connect(fixedColumn_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { fixedColumn_->verticalScrollBar()->setValue(verticalScrollBar()->value()); });
  connect(fixedRow_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { fixedRow_->horizontalScrollBar()->setValue(horizontalScrollBar()->value()); });
}

void StringGrid::updateGeometries() {
  QTableWidget::updateGeometries();
  // The geometry may be updated while the constructor is still setting up the grid, before the
  // fixed views exist.
  if (fixedRow_) placeFixedViews();
}

void StringGrid::placeFixedViews() {
  const QRect area = viewport()->geometry();
  // An empty grid gives 0, and a small viewport cuts the strip to its own size. With row 0 at 20,
  // column 0 at 64 and a viewport of 300 by 200, the row view is 300 by 20, the column view 64 by
  // 200 and the corner 64 by 20.
  const int rowHigh = std::min(rowCount() > 0 ? rowHeight(0) : 0, area.height());
  const int colWide = std::min(columnCount() > 0 ? columnWidth(0) : 0, area.width());
  fixedRow_->setGeometry(area.x(), area.y(), area.width(), rowHigh);
  fixedColumn_->setGeometry(area.x(), area.y(), colWide, area.height());
  fixedCorner_->setGeometry(area.x(), area.y(), colWide, rowHigh);
  // The row and column views both cover the corner cell, so the corner view must lie on top of
  // them.
  fixedCorner_->raise();
  fixedColumn_->verticalScrollBar()->setValue(verticalScrollBar()->value());
  fixedRow_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void StringGrid::scrollTo(const QModelIndex &index, ScrollHint hint) {
  QTableWidget::scrollTo(index, hint);
  // The base class counts a cell as visible even beneath the fixed views. With rows of 20 and row
  // 5 at the top, that cell is at 0, below 20; the bar goes to 4 and the cell moves to 20, just
  // clear of the fixed row.
  if (!index.isValid()) return;
  // Rows and columns scroll one at a time: the one before the cell goes under the fixed cells.
  if (index.row() >= 1 && rowViewportPosition(index.row()) < rowHeight(0))
    verticalScrollBar()->setValue(index.row() - 1);
  if (index.column() >= 1 && columnViewportPosition(index.column()) < columnWidth(0))
    horizontalScrollBar()->setValue(index.column() - 1);
}

const QTableView &StringGrid::fixedRowView() const {
  return *fixedRow_;
}

const QTableView &StringGrid::fixedColumnView() const {
  return *fixedColumn_;
}

const QTableView &StringGrid::fixedCornerView() const {
  return *fixedCorner_;
}

void StringGrid::styleFixed(int col, int row, QTableWidgetItem *item) const {
  if (col == 0 || row == 0) {
    // Not enabled, so neither the mouse nor the keys make it current; drawn as an enabled one.
    item->setFlags(Qt::NoItemFlags);
    item->setBackground(palette().button());
    item->setForeground(palette().text());
  } else {
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
}

QString StringGrid::cell(int col, int row) const {
  // A cell never written has no item and reads as an empty text.
  const QTableWidgetItem *it = item(row, col);
  return it ? it->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString &text) {
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
  QTableWidgetItem *it = item(row, col);
  if (!it) {
    // An empty text needs no item, so blank cells cost nothing. An existing item is kept and its
    // text emptied below.
    if (text.isEmpty()) return;
    it = new QTableWidgetItem(text);
    // Styled before it joins the table, so that setting flags and colours does not raise change
    // signals.
    styleFixed(col, row, it);
    setItem(row, col, it);
    return;
  }
  it->setText(text);
}

void StringGrid::setRows(int rows) {
  setRowCount(rows);
  // New rows need their item in the fixed column. Lowering the count removes the surplus rows with
  // their texts.
  fillFixedCells();
}

// Cells that already have an item are passed over, so their texts survive and a repeated call is
// harmless.
void StringGrid::fillFixedCells() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if ((r == 0 || c == 0) && !item(r, c)) {
        auto *it = new QTableWidgetItem();
        styleFixed(c, r, it);
        setItem(r, c, it);
      }
}

void StringGrid::mousePressEvent(QMouseEvent *event) {
  const QModelIndex at = indexAt(event->position().toPoint());
  // Must be noted before the base class handles the press, which makes the pressed cell current;
  // afterwards every press would look like a repeated one.
  pressedOnCurrent_ = at.isValid() && at == currentIndex();
  QTableWidget::mousePressEvent(event);
}

void StringGrid::setCurrent(int col, int row) {
  setCurrentCell(row, col);
}

void StringGrid::deleteRow(int row) {
  if (row < 1 || row >= rowCount()) return;
  // Moving the current cell below would otherwise emit cellSelected, though the user chose
  // nothing.
  const bool blocked = blockSignals(true);
  // Only texts move, those of the fixed column included. Deleting row 2 of 5 copies row 3 into 2
  // and 4 into 3, then the last row is cut off. For the last row itself the loop does not run.
  for (int r = row; r <= rowCount() - 2; ++r)
    for (int c = 0; c < columnCount(); ++c)
      setCell(c, r, cell(c, r + 1));
  // Read before the row count drops, since that may change the current cell.
  const int keepCol = currentColumn();
  setRowCount(rowCount() - 1);
  // The row that moved up becomes current, in the old column, or in column 1 when that was fixed
  // or none. If the last row was deleted, row equals the new count and no cell is set here.
  if (row < rowCount()) setCurrentCell(row, keepCol < 1 ? 1 : keepCol);
  // Puts back the earlier state, so a caller that had already blocked the signals keeps them
  // blocked.
  blockSignals(blocked);
}

} // namespace forms

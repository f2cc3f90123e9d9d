#pragma once
// A grid of texts addressed cells(col, row), with one fixed header row and column that
// cannot be selected and stay in sight while the other cells scroll; the user cannot edit cells.
#include <QTableWidget>

namespace forms {

class FixedCellsView;

class StringGrid : public QTableWidget {
  Q_OBJECT
public:
  StringGrid(QWidget *parent, int colCount, int rowCount, int defaultColWidth = 64);

  QString cell(int col, int row) const;
  void setCell(int col, int row, const QString &text);
  int colCount() const { return columnCount(); }
  void setRows(int rows);
  // The current cell, or -1 when none.
  int col() const { return currentColumn(); }
  int row() const { return currentRow(); }
  void setCurrent(int col, int row);
  // Each row from row to the end takes the cells of the row below; the last row goes.
  void deleteRow(int row);

  // Brings a cell into sight, out from under the fixed row and column.
  void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

  // The views laid over the fixed row, the fixed column and the corner cell of both.
  const QTableView &fixedRowView() const;
  const QTableView &fixedColumnView() const;
  const QTableView &fixedCornerView() const;

signals:
  // A cell became current, by the mouse or the keyboard.
  void cellSelected(int col, int row);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void updateGeometries() override;

private:
  void buildFixedViews();
  // Lays the fixed views over the viewport's edges and scrolls them with the grid.
  void placeFixedViews();

  bool pressedOnCurrent_ = false; // the last press landed on the current cell
  FixedCellsView *fixedRow_ = nullptr;
  FixedCellsView *fixedColumn_ = nullptr;
  FixedCellsView *fixedCorner_ = nullptr;
  // The fixed header row and column look alike on every row, written or not.
  void fillFixedCells();
  void styleFixed(int col, int row, QTableWidgetItem *item) const;
};

} // namespace forms

/*
 * Forwards the analysis logic's cell and row calls to the forms grid, with indexes and counts
 * passed on unchanged.
 */
#include "views/grid_cells.h"

#include "platform/forms/string_grid.h"

namespace views {

QString GridCells::cell(int col, int row) const {
  return grid_.cell(col, row);
}

void GridCells::setCell(int col, int row, const QString &t) {
  grid_.setCell(col, row, t);
}

int GridCells::rowCount() const {
  return grid_.rowCount();
}

void GridCells::setRowCount(int n) {
  grid_.setRows(n);
}

} // namespace views

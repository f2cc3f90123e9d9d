/*
 * Stores the grid row by row in one vector; reads and writes of a cell go through index, which
 * checks the bounds.
 */
#include "analysis/cells.h"

#include <stdexcept>

namespace analysis {

MemoryCells::MemoryCells(int cols, int rows)
    : cols_(cols), rows_(rows), texts_(static_cast<std::size_t>(cols) * rows) {}

std::size_t MemoryCells::index(int col, int row) const {
  if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
    throw std::out_of_range("cell (" + std::to_string(col) + ", " + std::to_string(row) +
                            ") outside the grid");
  // In a grid of 11 columns, cell (2, 3) is at 3 * 11 + 2 = 35.
  return static_cast<std::size_t>(row) * cols_ + col;
}

QString MemoryCells::cell(int col, int row) const {
  return texts_[index(col, row)];
}

void MemoryCells::setCell(int col, int row, const QString &t) {
  texts_[index(col, row)] = t;
}

// Because rows lie one after the other, a resize leaves the remaining cells in place: new rows are
// added empty at the end, surplus ones are cut off there.
void MemoryCells::setRowCount(int n) {
  if (n < 0) throw std::out_of_range("negative row count");
  rows_ = n;
  texts_.resize(static_cast<std::size_t>(cols_) * n);
}

} // namespace analysis

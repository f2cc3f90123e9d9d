#pragma once
// The values grid of the main window as the analysis logic sees it.
#include "analysis/cells.h"

namespace forms {
class StringGrid;
}

namespace views {

class GridCells : public analysis::Cells {
public:
  explicit GridCells(forms::StringGrid &grid) : grid_(grid) {}
  QString cell(int col, int row) const override;
  void setCell(int col, int row, const QString &t) override;
  int rowCount() const override;
  void setRowCount(int n) override;

private:
  forms::StringGrid &grid_;
};

} // namespace views

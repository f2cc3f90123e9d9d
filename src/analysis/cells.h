#pragma once
// The values grid as the analysis logic sees it: texts addressed (col, row).
#include <QString>
#include <vector>

namespace analysis {

class Cells {
public:
  virtual ~Cells() = default;
  virtual QString cell(int col, int row) const = 0;
  virtual void setCell(int col, int row, const QString &t) = 0;
  virtual int rowCount() const = 0;
  virtual void setRowCount(int n) = 0;
};

// Cells held in memory; a cell outside the grid throws std::out_of_range.
class MemoryCells : public Cells {
public:
  MemoryCells(int cols, int rows);
  QString cell(int col, int row) const override;
  void setCell(int col, int row, const QString &t) override;
  int rowCount() const override { return rows_; }
  void setRowCount(int n) override;
  int colCount() const { return cols_; }

private:
  std::size_t index(int col, int row) const;
  int cols_;
  int rows_;
  std::vector<QString> texts_;
};

} // namespace analysis

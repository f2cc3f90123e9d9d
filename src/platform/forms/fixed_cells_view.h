#pragma once
// A view of a grid's own cells laid over its fixed row or column, so that they stay in sight
// while the rest scrolls under them. It takes no focus and selects nothing; the wheel over it
// scrolls the grid.
#include <QTableView>

namespace forms {

class FixedCellsView : public QTableView {
public:
  explicit FixedCellsView(QTableView &grid);

protected:
  void wheelEvent(QWheelEvent *event) override;

private:
  QTableView &grid_;
};

} // namespace forms

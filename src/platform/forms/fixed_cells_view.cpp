/*
 * Builds a second table view as a child of the grid, copying its scroll modes, default section
 * sizes and grid lines once, at construction.
 */
#include "platform/forms/fixed_cells_view.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QWheelEvent>

namespace forms {

FixedCellsView::FixedCellsView(QTableView &grid) : QTableView(&grid), grid_(grid) {
  // The grid must already have its model here, as one set on it later does not reach this view.
  setModel(grid.model());
  setFocusPolicy(Qt::NoFocus);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFrameStyle(QFrame::NoFrame);
  setVerticalScrollMode(grid.verticalScrollMode());
  setHorizontalScrollMode(grid.horizontalScrollMode());
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(grid.horizontalHeader()->defaultSectionSize());
  verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
  setShowGrid(grid.showGrid());
}

void FixedCellsView::wheelEvent(QWheelEvent *event) {
  // A scroll area takes its wheel events through its viewport, so the grid scrolls as if the
  // pointer were over its own cells.
  QCoreApplication::sendEvent(grid_.viewport(), event);
}

} // namespace forms

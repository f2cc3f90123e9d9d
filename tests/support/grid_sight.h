#pragma once
// What a string grid shows at a point of its viewport: the widget on top there and the cell it
// draws, whether the grid's own viewport or one of the views over its fixed cells.
#include "platform/forms/string_grid.h"

#include <QModelIndex>
#include <QPoint>

namespace support {

struct SeenCell {
  const QWidget *widget = nullptr;
  QModelIndex index;
  QString text() const { return index.data().toString(); }
};

inline SeenCell seenAt(const forms::StringGrid &grid, QPoint inViewport) {
  const QPoint inGrid = grid.viewport()->mapTo(&grid, inViewport);
  const QWidget *w = grid.childAt(inGrid);
  for (const QTableView *v :
       {&grid.fixedCornerView(), &grid.fixedRowView(), &grid.fixedColumnView()})
    if (w == v->viewport()) return {w, v->indexAt(v->viewport()->mapFrom(&grid, inGrid))};
  return {w, grid.indexAt(inViewport)};
}

} // namespace support

// The point-erasing window: listing, selection, deletion, showing and hiding.
#include "analysis/points.h"
#include "platform/forms/string_grid.h"
#include "platform/rtl/convert.h"
#include "platform/rtl/errors.h"
#include "views/marks.h"
#include "views/tform2.h"

#include <QLabel>

namespace {

// The same row count as the constructor gives the grid. Row 0 holds the headings, so slot n sits
// in row n + 1.
constexpr int kGridRows = 600;

} // namespace

void TForm2::listPoint(int n, int x, int y) {
  grillpt->setCell(1, 0, QStringLiteral("x (pix)"));
  grillpt->setCell(2, 0, QStringLiteral("y (pix)"));
  grillpt->setCell(1, n + 1, QString::number(x));
  grillpt->setCell(2, n + 1, QString::number(y));
  grillpt->setCell(0, n + 1, QStringLiteral("pt") + QString::number(n));
}

void TForm2::clearPoints() {
  // Without the block, moving the current cell could run grillptClick on rows just emptied, where
  // there is no number to convert, and mark a row as chosen.
  const bool blocked = grillpt->blockSignals(true);
  grillpt->setRows(1);
  grillpt->setRows(kGridRows);
  // The selection went with the rows: back to the start's current cell, nothing chosen.
  grillpt->setCurrent(1, 1);
  grillpt->blockSignals(blocked);
  rowChosen_ = false;
  host_.hideMarkers();
}

// Checks the row against the list by trying the removal on a copy of the state, so the real list
// stays as it is. A row with no number, or with a point the list does not hold, gives nullopt.
std::optional<QPoint> TForm2::currentPoint() const {
  const int row = grillpt->row();
  if (!rowChosen_ || row < 1) return std::nullopt;
  try {
    const QPoint p(rtl::StrToInt(grillpt->cell(1, row)), rtl::StrToInt(grillpt->cell(2, row)));
    analysis::AnalysisState probe = host_.state();
    if (!analysis::removePoint(probe, p.x(), p.y())) return std::nullopt;
    return p;
  } catch (const rtl::EConvertError &) {
    return std::nullopt;
  }
}

void TForm2::grillptClick() {
  const int row = grillpt->row();
  // Set before the conversions, which throw on a cell without a number; the row then still counts
  // as chosen, and currentPoint answers nullopt for it.
  rowChosen_ = true;
  Label1->setText(grillpt->cell(grillpt->col(), row));
  selx = rtl::StrToInt(grillpt->cell(1, row));
  sely = rtl::StrToInt(grillpt->cell(2, row));
  host_.showMarkers(selx, sely);
}

void TForm2::Button1Click() {
  // hide() raises no close event, so onform2close does not run on this path; the host learns of it
  // through erasingClosed.
  hide();
  host_.erasingClosed();
}

void TForm2::Button2Click() {
  // The current row's point, the one its cells list; a row that lists none deletes nothing.
  const std::optional<QPoint> point = currentPoint();
  if (!point) return;
  if (host_.dialogs().messageBox(
          QStringLiteral("Voulez-vous vraiment supprimer le point sélectionné?"),
          QStringLiteral("Attention"), forms::MsgIcon::None,
          forms::MsgButtons::OKCancel) != forms::MsgResult::OK)
    return;
  forms::Canvas &canvas = host_.layer();
  // The disc may cut into neighbouring marks, so they are redrawn last, from a list that no longer
  // holds the deleted point; redrawing before suppoint would bring its ring back.
  views::paintOutDeleted(canvas, point->x(), point->y());
  host_.suppoint(point->x(), point->y());
  views::redrawMarksNear(canvas, host_.state(), point->x(), point->y());
  host_.hideMarkers();
  grillpt->deleteRow(grillpt->row());
}

void TForm2::onform2close() {
  host_.hideMarkers();
}

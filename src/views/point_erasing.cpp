// The point-erasing window: listing, selection, deletion, showing and hiding.
#include "analysis/points.h"
#include "app/tform1.h"
#include "platform/forms/image_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/string_grid.h"
#include "platform/rtl/convert.h"
#include "platform/rtl/errors.h"
#include "views/marks.h"
#include "views/tform2.h"

#include <QLabel>
#include <algorithm>

namespace {

constexpr int kGridRows = 600;

// v - d without overflow, held within +-2^30 so that the marker's own rectangle stays in range:
// a point read from a file may be listed at the ends of the int range.
int markerAt(qint32 v, int d) {
  return static_cast<int>(std::clamp<qint64>(qint64(v) - d, -(1 << 30), 1 << 30));
}

} // namespace

void TForm1::comeffaceClick() {
  if (!Form2) return;
  if (comefface->down())
    Form2->show();
  else
    Form2->hide();
}

void TForm1::suppoint(int x, int y) {
  analysis::removePoint(st, x, y);
}

void TForm2::listPoint(int n, int x, int y) {
  grillpt->setCell(1, 0, QStringLiteral("x (pix)"));
  grillpt->setCell(2, 0, QStringLiteral("y (pix)"));
  grillpt->setCell(1, n + 1, QString::number(x));
  grillpt->setCell(2, n + 1, QString::number(y));
  grillpt->setCell(0, n + 1, QStringLiteral("pt") + QString::number(n));
}

void TForm2::clearPoints() {
  const bool blocked = grillpt->blockSignals(true);
  const int col = grillpt->col(), row = grillpt->row();
  grillpt->setRows(1);
  grillpt->setRows(kGridRows);
  grillpt->setCurrent(col < 1 ? 1 : col, row < 1 ? 1 : row);
  grillpt->blockSignals(blocked);
}

std::optional<QPoint> TForm2::currentPoint() const {
  const int row = grillpt->row();
  if (!rowChosen_ || row < 1) return std::nullopt;
  try {
    const QPoint p(rtl::StrToInt(grillpt->cell(1, row)), rtl::StrToInt(grillpt->cell(2, row)));
    analysis::AnalysisState probe = form1_.st;
    if (!analysis::removePoint(probe, p.x(), p.y())) return std::nullopt;
    return p;
  } catch (const rtl::EConvertError &) {
    return std::nullopt;
  }
}

void TForm2::grillptClick() {
  const int row = grillpt->row();
  rowChosen_ = true;
  Label1->setText(grillpt->cell(grillpt->col(), row));
  selx = rtl::StrToInt(grillpt->cell(1, row));
  sely = rtl::StrToInt(grillpt->cell(2, row));
  form1_.cercle->move(markerAt(selx, 1), markerAt(sely, 1));
  form1_.cercle->show();
  form1_.cercle->raise();
  form1_.rectangle->move(markerAt(selx, 4), markerAt(sely, 4));
  form1_.rectangle->show();
  form1_.rectangle->raise();
}

void TForm2::Button1Click() {
  hide();
  form1_.comefface->setDown(false);
}

void TForm2::Button2Click() {
  // The current row's point, the one its cells list; a row that lists none deletes nothing.
  const std::optional<QPoint> point = currentPoint();
  if (!point) return;
  if (form1_.dialogs().messageBox(
          QStringLiteral("Voulez-vous vraiment supprimer le point sélectionné?"),
          QStringLiteral("Attention"), forms::MsgIcon::None,
          forms::MsgButtons::OKCancel) != forms::MsgResult::OK)
    return;
  forms::Canvas &canvas = form1_.pic->canvas();
  views::paintOutDeleted(canvas, point->x(), point->y());
  form1_.suppoint(point->x(), point->y());
  views::redrawMarksNear(canvas, form1_.st, point->x(), point->y());
  form1_.hideMarkers();
  grillpt->deleteRow(grillpt->row());
}

void TForm2::onform2close() {
  form1_.hideMarkers();
}

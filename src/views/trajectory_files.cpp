// "Sauver la trajectoire" and "Ouvrir une trajectoire".
#include "app/tform1.h"

#include "analysis/points.h"
#include "analysis/trajectory_file.h"
#include "platform/forms/image_box.h"
#include "platform/forms/string_grid.h"
#include "views/tform2.h"

#include <QLineEdit>

namespace {

const forms::FileDialogOptions kTrajectoryDialog{
    QString::fromLatin1(analysis::kTrajectoryFilter),
    QString::fromLatin1(analysis::kTrajectoryExtension), QString()};

// Draws the list's marks on the marking layer and on the trajectory picture.
void drawList(TForm1 &form) {
  const auto &st = form.st;
  for (forms::ImageBox *box : {form.pic, form.pic2}) {
    forms::Canvas &canvas = box->canvas();
    canvas.setPenColor(Qt::black);
    canvas.setPenStyle(forms::PenStyle::Solid);
    canvas.setBrushStyle(forms::BrushStyle::Clear);
  }
  for (int k = 0; k < analysis::kPointSlots && st.ptx[k] != 0; ++k) {
    const analysis::Box b = analysis::markBox(st.ptx[k], st.pty[k]);
    for (forms::ImageBox *box : {form.pic, form.pic2})
      box->canvas().ellipse(b.left, b.top, b.right, b.bottom);
  }
}

// The point-erasing window lists the points read, and nothing more.
void listPoints(TForm1 &form) {
  if (!Form2) return;
  forms::StringGrid *grid = Form2->grillpt;
  const int n = form.st.listLength();
  for (int k = 0; k < n; ++k)
    Form2->listPoint(k, analysis::nearestPixel(form.st.ptx[k]),
                     analysis::nearestPixel(form.st.pty[k]));
  for (int row = n + 1; row < grid->rowCount(); ++row)
    for (int col = 0; col < grid->colCount(); ++col)
      grid->setCell(col, row, QString());
}

} // namespace

void TForm1::Button7Click() {
  const auto chosen = dialogs_.saveFile(kTrajectoryDialog);
  if (!chosen) return;
  analysis::saveTrajectory(*chosen, st, tautxt->text(), longetalontxt->text());
}

void TForm1::Button8Click() {
  if (const auto chosen = dialogs_.openFile(kTrajectoryDialog)) {
    // Read and check the whole file before anything changes.
    const analysis::TrajectoryData read = analysis::loadTrajectory(*chosen);
    const analysis::TrajectoryBoxes boxes = analysis::applyTrajectory(st, read);
    tautxt->setText(boxes.tautxt);
    longetalontxt->setText(boxes.longetalontxt);
    listPoints(*this);
  }
  drawList(*this);
}

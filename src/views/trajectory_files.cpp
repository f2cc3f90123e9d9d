// "Sauver la trajectoire" and "Ouvrir une trajectoire".
#include "app/tform1.h"

#include "analysis/trajectory_file.h"
#include "platform/forms/image_box.h"
#include "platform/forms/string_grid.h"
#include "views/tform2.h"

#include <QLineEdit>
#include <cmath>

namespace {

const forms::FileDialogOptions kTrajectoryDialog{
    QString::fromLatin1(analysis::kTrajectoryFilter),
    QString::fromLatin1(analysis::kTrajectoryExtension), QString()};

// Nearest whole pixel, halves to even.
int pixel(float v) {
  return static_cast<int>(std::nearbyint(v));
}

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
    const float x = st.ptx[k], y = st.pty[k];
    for (forms::ImageBox *box : {form.pic, form.pic2})
      box->canvas().ellipse(pixel(x - 2), pixel(y - 2), pixel(x + 2), pixel(y + 2));
  }
}

// The point-erasing window lists the points read, and nothing more.
void listPoints(TForm1 &form) {
  if (!Form2) return;
  forms::StringGrid *grid = Form2->grillpt;
  const int n = form.st.listLength();
  for (int k = 0; k < n; ++k)
    Form2->listPoint(k, pixel(form.st.ptx[k]), pixel(form.st.pty[k]));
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

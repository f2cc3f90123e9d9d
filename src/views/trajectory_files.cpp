// "Sauver la trajectoire" and "Ouvrir une trajectoire".
#include "app/tform1.h"

#include "analysis/points.h"
#include "analysis/trajectory_file.h"
#include "platform/forms/image_box.h"
#include "views/marks.h"
#include "views/tform2.h"

#include <QLineEdit>

namespace {

const forms::FileDialogOptions kTrajectoryDialog{
    QString::fromLatin1(analysis::kTrajectoryFilter),
    QString::fromLatin1(analysis::kTrajectoryExtension), QString()};

// Draws the list's marks on the marking layer and on the trajectory picture.
void drawList(TForm1 &form) {
  const auto &st = form.st;
  for (int k = 0; k < analysis::kPointSlots && st.ptx[k] != 0; ++k) {
    const analysis::Box box = analysis::markBox(st.ptx[k], st.pty[k]);
    views::drawPointMark(form.pic->canvas(), box);
    views::drawPointMark(form.pic2->canvas(), box);
  }
}

// The point-erasing window lists the points read, and nothing more.
void listPoints(TForm1 &form) {
  if (!Form2) return;
  Form2->clearPoints();
  const int n = form.st.listLength();
  for (int k = 0; k < n; ++k)
    Form2->listPoint(k, analysis::nearestPixel(form.st.ptx[k]),
                     analysis::nearestPixel(form.st.pty[k]));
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

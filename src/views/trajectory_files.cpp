/*
 * Saves the trajectory to a file and reads one back into the shared analysis state. Saving takes
 * the state together with the texts of the two calibration boxes. Opening goes the other way: the
 * file is loaded, applied to the state, its texts are put in the boxes, and the point-erasing
 * window's list is rebuilt from the new state before the marks are drawn. The hooks carry these
 * results to the other views.
 */
#include "views/trajectory_files.h"

#include "analysis/trajectory_file.h"
#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace views {
namespace {

const forms::FileDialogOptions kTrajectoryDialog{
    QString::fromLatin1(analysis::kTrajectoryFilter),
    QString::fromLatin1(analysis::kTrajectoryExtension), QString()};

} // namespace

TrajectoryFiles::TrajectoryFiles(analysis::AnalysisState &st, forms::Dialogs &dialogs,
                                 QWidget *page, Hooks hooks)
    : st_(st), dialogs_(dialogs), hooks_(std::move(hooks)) {
  GroupBox5 = new QGroupBox(QStringLiteral("Trajectoires"), page);
  GroupBox5->setGeometry(646, 190, 119, 185);
  Button8 =
      forms::wrappedButton(GroupBox5, QStringLiteral("Ouvrir une trajectoire"), 6, 18, 107, 36);
  Button7 =
      forms::wrappedButton(GroupBox5, QStringLiteral("Sauver la trajectoire"), 6, 58, 107, 36);
  forms::connectGuarded(Button7, &QPushButton::clicked, Button7, dialogs_,
                        [this] { Button7Click(); });
  forms::connectGuarded(Button8, &QPushButton::clicked, Button8, dialogs_,
                        [this] { Button8Click(); });
}

// Draws the list's marks on the marking layer and on the trajectory picture.
void TrajectoryFiles::drawList() {
  // An x of 0 marks the end of the list, and the slot count bounds a full one: with x values 12,
  // 30, 0, two marks are drawn.
  for (int k = 0; k < analysis::kPointSlots && st_.ptx[k] != 0; ++k)
    hooks_.drawMark(analysis::markBox(st_.ptx[k], st_.pty[k]));
}

// The point-erasing window lists the points read, and nothing more.
void TrajectoryFiles::listPoints() {
  // Emptied first, since the list read may be shorter than the one shown and its old rows would
  // remain.
  hooks_.clearPoints();
  const int n = st_.listLength();
  for (int k = 0; k < n; ++k)
    hooks_.listPoint(k, analysis::nearestPixel(st_.ptx[k]), analysis::nearestPixel(st_.pty[k]));
}

void TrajectoryFiles::Button7Click() {
  const auto chosen = dialogs_.saveFile(kTrajectoryDialog);
  // No file chosen means a cancelled dialog; nothing is written.
  if (!chosen) return;
  analysis::saveTrajectory(*chosen, st_, hooks_.tautxt.text(), hooks_.longetalontxt.text());
}

void TrajectoryFiles::Button8Click() {
  if (const auto chosen = dialogs_.openFile(kTrajectoryDialog)) {
    // Read and check the whole file before anything changes.
    const analysis::TrajectoryData read = analysis::loadTrajectory(*chosen);
    // Runs after loadTrajectory has returned, so a file that makes it throw leaves state, boxes
    // and list as they were.
    const analysis::TrajectoryBoxes boxes = analysis::applyTrajectory(st_, read);
    hooks_.tautxt.setText(boxes.tautxt);
    hooks_.longetalontxt.setText(boxes.longetalontxt);
    listPoints();
  }
  // Outside the test on purpose of order: the marks of the current list are drawn again even when
  // the dialog is cancelled.
  drawList();
}

} // namespace views

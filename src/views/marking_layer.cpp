// The marking layer over the frame: point and calibration clicks, "Recommencer".
#include "analysis/points.h"
#include "app/tform1.h"
#include "platform/forms/image_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/speed_button.h"
#include "views/marks.h"
#include "views/tform2.h"

void TForm1::hideMarkers() {
  cercle->hide();
  rectangle->hide();
}

void TForm1::prepareLayer() {
  pic->setTransparent(true);
  forms::Canvas &canvas = pic->canvas(); // makes the 640 x 480 picture
  canvas.setBrushColor(Qt::white);
  canvas.setPenColor(Qt::black);
  pic->setTransparentColor(Qt::white);
  canvas.fillRect(0, 0, width(), height());
}

void TForm1::onpicdown(Qt::MouseButtons shift, int x, int y) {
  if (!(shift & Qt::LeftButton)) return;
  forms::Canvas &canvas = pic->canvas();
  if (cometalon->down()) {
    const analysis::CalibrationClick click = analysis::calibrationClick(st, x, y);
    if (click.releaseButton) cometalon->setDown(false);
    for (const analysis::Box &box : click.paintOut)
      views::paintOut(canvas, box);
    if (click.mark) views::drawCalibrationMark(canvas, x, y);
    return;
  }
  views::drawPointMark(canvas, x, y);
  const int n = st.nbpt;
  if (analysis::markClick(st, x, y) && Form2) Form2->listPoint(n, x, y);
}

void TForm1::comrestartClick() {
  forms::Canvas &canvas = pic->canvas();
  for (const analysis::Box &box : analysis::restart(st))
    views::paintOut(canvas, box);
  // The grid lists only points of the list, and its markers framed one of them.
  if (Form2) Form2->clearPoints();
  hideMarkers();
}

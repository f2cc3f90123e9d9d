#include "views/marking_layer.h"

#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/image_box.h"
#include "platform/forms/shape.h"
#include "platform/forms/speed_button.h"
#include "views/marks.h"

#include <QFrame>
#include <QPushButton>
#include <algorithm>

namespace views {
namespace {

// v - d without overflow, held within +-2^30 so that the marker's own rectangle stays in range:
// a point read from a file may be listed at the ends of the int range.
int markerAt(qint32 v, int d) {
  return static_cast<int>(std::clamp<qint64>(qint64(v) - d, -(1 << 30), 1 << 30));
}

} // namespace

MarkingLayer::MarkingLayer(analysis::AnalysisState &st, forms::Dialogs &dialogs, QFrame *framePanel,
                           QFrame *commandPanel, Hooks hooks)
    : st_(st), hooks_(std::move(hooks)) {
  pic = new forms::ImageBox(framePanel);
  pic->setGeometry(1, 1, 640, 480);
  pic->setCursor(Qt::CrossCursor);
  cercle = new forms::Shape(framePanel, Qt::black, QColor(255, 0, 0));
  cercle->resize(4, 4);
  rectangle = new forms::Shape(framePanel, QColor(255, 0, 0), std::nullopt);
  rectangle->resize(10, 10);

  comrestart = forms::button(commandPanel, QStringLiteral("Recommencer"), 8, 278, 100, 30);
  cometalon = new forms::SpeedButton(commandPanel, 1, true);
  cometalon->setCaption(QStringLiteral("Etalonnage"));
  cometalon->setGeometry(8, 345, 100, 30);

  forms::connectGuarded(pic, &forms::ImageBox::mousePressed, pic, dialogs,
                        [this](Qt::MouseButtons shift, Qt::KeyboardModifiers, int x, int y) {
                          onpicdown(shift, x, y);
                        });
  forms::connectGuarded(comrestart, &QPushButton::clicked, comrestart, dialogs,
                        [this] { comrestartClick(); });
}

void MarkingLayer::hideMarkers() {
  cercle->hide();
  rectangle->hide();
}

void MarkingLayer::prepareLayer() {
  pic->setTransparent(true);
  forms::Canvas &c = pic->canvas(); // makes the 640 x 480 picture
  c.setBrushColor(Qt::white);
  c.setPenColor(Qt::black);
  pic->setTransparentColor(Qt::white);
  // The whole window's area: wider than the picture, so all of it.
  const QWidget *window = pic->window();
  c.fillRect(0, 0, window->width(), window->height());
}

void MarkingLayer::onpicdown(Qt::MouseButtons shift, int x, int y) {
  if (!(shift & Qt::LeftButton)) return;
  forms::Canvas &c = pic->canvas();
  if (cometalon->down()) {
    const analysis::CalibrationClick click = analysis::calibrationClick(st_, x, y);
    if (click.releaseButton) cometalon->setDown(false);
    for (const analysis::Box &box : click.paintOut)
      paintOut(c, box);
    if (click.mark) drawCalibrationMark(c, x, y);
    return;
  }
  drawPointMark(c, x, y);
  const int n = st_.nbpt;
  if (analysis::markClick(st_, x, y) && hooks_.pointStored) hooks_.pointStored(n, x, y);
}

void MarkingLayer::comrestartClick() {
  forms::Canvas &c = pic->canvas();
  for (const analysis::Box &box : analysis::restart(st_))
    paintOut(c, box);
  // The grid lists only points of the list, and its markers framed one of them.
  if (hooks_.restarted) hooks_.restarted();
  hideMarkers();
}

void MarkingLayer::showMarkers(qint32 x, qint32 y) {
  cercle->move(markerAt(x, 1), markerAt(y, 1));
  cercle->show();
  cercle->raise();
  rectangle->move(markerAt(x, 4), markerAt(y, 4));
  rectangle->show();
  rectangle->raise();
}

forms::Canvas &MarkingLayer::canvas() {
  return pic->canvas();
}

void MarkingLayer::drawMark(const analysis::Box &box) {
  drawPointMark(pic->canvas(), box);
}

} // namespace views

/*
 * Passes calls both ways between the main window and a point-erasing window that may not be there.
 * Calls towards the window are dropped while window_ is null, the state before attach; calls from
 * it go on to the analysis list or the marking layer.
 */
#include "views/erasing_link.h"

#include "analysis/points.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/speed_button.h"
#include "views/marking_layer.h"

#include <QFrame>

namespace views {

ErasingLink::ErasingLink(analysis::AnalysisState &st, forms::Dialogs &dialogs, MarkingLayer &layer,
                         QFrame *commandPanel)
    : st_(st), dialogs_(dialogs), layer_(layer) {
  comefface = new forms::SpeedButton(commandPanel, 1, true);
  comefface->setCaption(QStringLiteral("Effaçage points"));
  comefface->setGeometry(8, 310, 100, 30);
  forms::connectGuarded(comefface, &QToolButton::clicked, comefface, dialogs,
                        [this] { comeffaceClick(); });
}

void ErasingLink::comeffaceClick() {
  // The button's own down state decides, so showing and hiding share this one handler.
  if (window_) window_->setShown(comefface->down());
}

void ErasingLink::suppoint(int x, int y) {
  analysis::removePoint(st_, x, y);
}

void ErasingLink::listPoint(int n, int x, int y) {
  if (window_) window_->listPoint(n, x, y);
}

void ErasingLink::clearPoints() {
  if (window_) window_->clearPoints();
}

forms::Canvas &ErasingLink::layer() {
  return layer_.canvas();
}

void ErasingLink::showMarkers(qint32 x, qint32 y) {
  layer_.showMarkers(x, y);
}

void ErasingLink::hideMarkers() {
  layer_.hideMarkers();
}

void ErasingLink::erasingClosed() {
  // Brings the button back in step with a window that closed itself.
  comefface->setDown(false);
}

} // namespace views

/*
 * Turns Qt's paint, size and mouse events into calls of the assigned handlers and keeps the panel
 * lined up with its parent. SetAlign() puts an event filter on the parent, and each resize seen
 * there runs applyAlign() again. Painting goes from paintEvent() through the virtual Paint(), with
 * painting_ set meanwhile. A left press and its release share pressed_ to make a click.
 */
#include "platform/forms/custom_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

namespace {

TMouseButton buttonOf(Qt::MouseButton b) {
  switch (b) {
  case Qt::RightButton:
    return TMouseButton::mbRight;
  case Qt::MiddleButton:
    return TMouseButton::mbMiddle;
  default:
    return TMouseButton::mbLeft;
  }
}

} // namespace

TCustomPanel::TCustomPanel(QWidget *owner) : QWidget(owner) {
  setAutoFillBackground(false);
}

void TCustomPanel::SetAlign(TAlign a) {
  if (parentWidget()) {
    // The filter goes on the parent of this moment, so a panel moved to another parent needs
    // SetAlign() again.
    parentWidget()->removeEventFilter(this);
    if (a != alNone) parentWidget()->installEventFilter(this);
  }
  align_ = a;
  applyAlign();
}

void TCustomPanel::applyAlign() {
  QWidget *p = parentWidget();
  if (!p || align_ == alNone) return;
  const QRect r = p->contentsRect();
  switch (align_) {
  case alTop:
    setGeometry(r.left(), r.top(), r.width(), height());
    break;
  case alBottom:
    // QRect::bottom() is the last row inside, hence the + 1: with contents from 0 to 199, a panel
    // 30 high goes to 199 + 1 - 30 = 170.
    setGeometry(r.left(), r.bottom() + 1 - height(), r.width(), height());
    break;
  case alLeft:
    setGeometry(r.left(), r.top(), width(), r.height());
    break;
  case alRight:
    setGeometry(r.right() + 1 - width(), r.top(), width(), r.height());
    break;
  case alClient:
    setGeometry(r);
    break;
  case alNone:
    break;
  }
}

bool TCustomPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) applyAlign();
  return QWidget::eventFilter(watched, event);
}

void TCustomPanel::Paint() {
  // Qt lets a widget be painted only during its paint event, so a call from elsewhere just
  // schedules one.
  if (!painting_) {
    update();
    return;
  }
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().window());
  p.setPen(palette().light().color());
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(palette().dark().color());
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

void TCustomPanel::paintEvent(QPaintEvent *) {
  painting_ = true;
  Paint();
  painting_ = false;
}

void TCustomPanel::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (onResize_) onResize_(this);
}

void TCustomPanel::mousePressEvent(QMouseEvent *event) {
  // Each press sets this anew, so pressing another button while the left one is held cancels the
  // click.
  pressed_ = event->button() == Qt::LeftButton;
  if (onMouseDown_)
    onMouseDown_(this, buttonOf(event->button()), event->modifiers(),
                 event->position().toPoint().x(), event->position().toPoint().y());
}

void TCustomPanel::mouseReleaseEvent(QMouseEvent *event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (onMouseUp_)
    onMouseUp_(this, buttonOf(event->button()), event->modifiers(), event->position().toPoint().x(),
               event->position().toPoint().y());
  if (click && onClick_) onClick_(this);
}

void TCustomPanel::mouseDoubleClickEvent(QMouseEvent *event) {
  if (onDblClick_) onDblClick_(this);
  // The base class calls mousePressEvent(), so a left double click runs onDblClick_, then
  // onMouseDown_, and its release inside the panel gives another onClick_.
  QWidget::mouseDoubleClickEvent(event);
}

void TCustomPanel::mouseMoveEvent(QMouseEvent *event) {
  if (onMouseMove_)
    onMouseMove_(this, event->modifiers(), event->position().toPoint().x(),
                 event->position().toPoint().y());
}

} // namespace forms

/*
 * Moves a control whenever its parent is resized, by means of an event filter on the parent.
 */
#include "acquisition/right_anchor.h"

#include <QEvent>
#include <QWidget>

namespace acquisition {
namespace {

class RightAnchor : public QObject {
public:
  // The control owns this object, so both are deleted together. The filter sits on the parent the
  // control has now.
  RightAnchor(QWidget *control, int rightGap)
      : QObject(control), control_(control), rightGap_(rightGap) {
    control->parentWidget()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == control_->parentWidget() && event->type() == QEvent::Resize) place();
    // False lets the parent handle the event as usual.
    return false;
  }

private:
  void place() {
    const QWidget *parent = control_->parentWidget();
    // With a parent 1000 wide, a gap of 5 and a control 106 wide, x becomes 889.
    control_->move(parent->width() - rightGap_ - control_->width(), control_->y());
  }

  QWidget *control_;
  int rightGap_;
};

} // namespace

void anchorTopRight(QWidget *control, int rightGap) {
  if (control->parentWidget()) new RightAnchor(control, rightGap);
}

} // namespace acquisition

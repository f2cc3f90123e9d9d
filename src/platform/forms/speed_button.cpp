/*
 * Keeps at most one button of a group down, both for clicks, through nextCheckState, and for calls
 * of setDown. The siblings are searched for at each change, so no list of the group has to be
 * kept.
 */
#include "platform/forms/speed_button.h"

namespace forms {

SpeedButton::SpeedButton(QWidget *parent, int groupIndex, bool allowAllUp)
    : QToolButton(parent), groupIndex_(groupIndex), allowAllUp_(allowAllUp) {
  // Group 0 means no group: such a button cannot be checked, and setDown(true) has no effect on
  // it.
  setCheckable(groupIndex_ != 0);
  setAutoRaise(false);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void SpeedButton::setDown(bool down) {
  if (down) releaseOthers();
  setChecked(down);
}

void SpeedButton::nextCheckState() {
  if (!isCheckable()) return;
  if (isChecked()) {
    // Without all-up, a click on the pressed button leaves it down, so the group keeps its choice.
    if (allowAllUp_) setChecked(false);
    return;
  }
  releaseOthers();
  setChecked(true);
}

void SpeedButton::releaseOthers() {
  if (groupIndex_ == 0 || !parentWidget()) return;
  for (auto *other : parentWidget()->findChildren<SpeedButton *>(Qt::FindDirectChildrenOnly))
    if (other != this && other->groupIndex_ == groupIndex_) other->setChecked(false);
}

} // namespace forms

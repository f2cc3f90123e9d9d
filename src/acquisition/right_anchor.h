#pragma once
// Keeps a control at its distance from the right edge of its parent when the parent changes
// size; its top stays where it is.
class QWidget;

namespace acquisition {

// rightGap: the distance from the control's right side to the parent's right edge.
void anchorTopRight(QWidget *control, int rightGap);

} // namespace acquisition

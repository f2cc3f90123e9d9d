/*
 * Passes the capture component's texts to the application's dialogs; the message box offers only
 * OK, so its answer is ignored.
 */
#include "acquisition/camera_boxes.h"

namespace acquisition {

void CameraBoxes::showMessage(const QString &text) {
  dialogs_.messageBox(text, forms::applicationTitle(), forms::MsgIcon::None, forms::MsgButtons::OK);
}

void CameraBoxes::showError(const QString &text) {
  dialogs_.errorBox(text);
}

} // namespace acquisition

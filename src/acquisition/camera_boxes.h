#pragma once
// The capture component's messages and errors shown through the dialog seam.
#include "capture/camera_messages.h"
#include "platform/forms/dialogs.h"

namespace acquisition {

class CameraBoxes : public CameraMessages {
public:
  explicit CameraBoxes(forms::Dialogs &dialogs) : dialogs_(dialogs) {}
  // The plain message dialog: the application's title as caption, no icon, OK.
  void showMessage(const QString &text) override;
  void showError(const QString &text) override;

private:
  forms::Dialogs &dialogs_;
};

} // namespace acquisition

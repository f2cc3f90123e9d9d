#pragma once
// What the capture component shows to the user, given to it by its owner.
#include <QString>

class CameraMessages {
public:
  virtual ~CameraMessages() = default;
  // The plain message dialog: modal, the application's title as caption, no icon, one OK.
  virtual void showMessage(const QString &text) = 0;
  // The error box, for an error raised by an event handler. Always called on the window thread.
  virtual void showError(const QString &text) = 0;
};

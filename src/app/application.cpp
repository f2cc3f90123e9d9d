#include "app/application.h"

#include "platform/forms/error_handler.h"

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
  // Closing the main window ends the program, whatever other window is shown.
  setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    if (dialogs_) forms::showCurrentException(*dialogs_);
    return false;
  }
}

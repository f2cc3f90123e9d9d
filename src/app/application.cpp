#include "app/application.h"

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {
  // Closing the main window ends the program, whatever other window is shown.
  setQuitOnLastWindowClosed(false);
}

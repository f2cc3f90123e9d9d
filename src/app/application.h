#pragma once
// The application object. Errors are shown by the guarded connections of the windows
// (platform/forms/guarded_connect.h), so events are delivered as Qt delivers them.
#include <QApplication>

class Application : public QApplication {
public:
  Application(int &argc, char **argv);
};

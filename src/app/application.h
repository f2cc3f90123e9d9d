#pragma once
// The application object. Any exception that still leaves an event handler is shown in the
// error box and the message loop goes on.
#include "platform/forms/dialogs.h"

#include <QApplication>

class Application : public QApplication {
public:
  Application(int &argc, char **argv);
  void setDialogs(forms::Dialogs *dialogs) { dialogs_ = dialogs; }
  bool notify(QObject *receiver, QEvent *event) override;

private:
  forms::Dialogs *dialogs_ = nullptr;
};

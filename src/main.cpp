// The program block: application object, title, the two windows, the message loop.
#include "app/application.h"
#include "app/tform1.h"
#include "platform/automation/thread_init.h"
#include "platform/forms/qt_dialogs.h"
#include "views/tform2.h"

int main(int argc, char **argv) {
  Application app(argc, argv);
  // Automation for the window thread, while the windows live.
  automation::ThreadInit automationInit;
  // The title goes in as the application's name: a display name would be appended by the
  // desktop to every window and box caption.
  Application::setApplicationName(QString::fromUtf8("Traitement vidéo"));

  forms::QtDialogs dialogs;
  TForm1 *form1 = createForm1(dialogs, Application::applicationFilePath());
  dialogs.setParent(form1);
  createForm2(form1->erasing());
  QObject::connect(form1, &TForm1::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  form1->show();
  const int code = app.exec();
  delete Form2;
  delete form1;
  return code;
}

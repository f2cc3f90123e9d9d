// The dialog seam on Qt's dialogs: the open dialog kept from one use to the next, the error
// notice in the middle of the screen.
#include "platform/forms/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `answer` on the next modal window once it shows.
class ModalAnswer {
public:
  // Must be constructed before the call that opens the dialog, since that call blocks in its own
  // event loop. The zero timer fires on each pass of that loop until a visible modal window is
  // found.
  explicit ModalAnswer(std::function<void(QWidget *)> answer) : answer_(std::move(answer)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget *modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      // Stopped first, because the answer may itself run events and would otherwise be called
      // again.
      timer_.stop();
      answer_(modal);
    });
    timer_.start(0);
  }

private:
  std::function<void(QWidget *)> answer_;
  // Declared after answer_, so it is destroyed first and cannot fire into a function that is
  // already gone.
  QTimer timer_;
};

TEST(QtDialogs, TheOpenDialogStaysInTheFolderItWasLeftIn) {
  QTemporaryDir root;
  QDir(root.path()).mkdir("programme");
  QDir(root.path()).mkdir("films");
  const QString program = root.filePath("programme"), films = root.filePath("films");
  forms::QtDialogs dialogs;
  struct Use {
    forms::FileDialogOptions options;
    QString goTo; // the folder the user goes to before choosing, if any
    QString startsIn;
  };
  // The first use starts in program and leaves for films. The second names no folder, so it starts
  // in films, where the dialog was left. The third names program again, which wins over the
  // remembered folder.
  const Use uses[] = {
      {{"Fichiers AVI (*.avi)|*.avi", "avi", program}, films, program},
      {{"Fichiers TRJ (*.trj)|*.trj", "trj", QString()}, QString(), films},
      {{"Fichiers AVI (*.avi)|*.avi", "avi", program}, QString(), program},
  };
  const QWidget *first = nullptr;
  for (const Use &u : uses) {
    SCOPED_TRACE(u.options.filter.toStdString());
    QString startedIn;
    const QWidget *shown = nullptr;
    ModalAnswer answer([&](QWidget *modal) {
      auto *dialog = qobject_cast<QFileDialog *>(modal);
      shown = dialog;
      if (!dialog) {
        // Closing an unexpected window lets the blocked call return, so the test fails instead of
        // hanging.
        modal->close();
        return;
      }
      startedIn = dialog->directory().absolutePath();
      if (u.goTo.isEmpty()) {
        dialog->reject();
        return;
      }
      dialog->setDirectory(u.goTo);
      dialog->selectFile("chute.avi");
      // accept() is protected in QFileDialog, so it is invoked by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen = dialogs.openFile(u.options);
    EXPECT_EQ(startedIn, u.startsIn);
    if (!first) first = shown;
    EXPECT_EQ(shown, first); // one dialog for every use
    if (!u.goTo.isEmpty()) {
      EXPECT_EQ(chosen, std::optional<QString>(films + "/chute.avi"));
    }
  }
}

TEST(QtDialogs, TheErrorNoticeStandsInTheMiddleOfTheScreen) {
  QWidget window;
  window.setGeometry(0, 0, 300, 200);
  window.show();
  forms::QtDialogs dialogs(&window);
  QRect frame;
  QString caption, text;
  // Starts with a value other than the expected one, so NoIcon can only have come from the box.
  QMessageBox::Icon icon = QMessageBox::Critical;
  ModalAnswer answer([&](QWidget *modal) {
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box) {
      modal->close();
      return;
    }
    frame = box->frameGeometry();
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
  forms::errorNotice(dialogs, "Erreur d'ouverture fichier ...");
  const QPoint middle = window.screen()->geometry().center();
  // The slack of 2 allows one pixel of rounding on each axis. The parent window sits in the top
  // left corner, so on a larger screen a box centred on it would miss.
  EXPECT_LE((frame.center() - middle).manhattanLength(), 2)
      << frame.center().x() << "," << frame.center().y();
  EXPECT_EQ(caption, forms::applicationTitle());
  EXPECT_EQ(text, "Erreur d'ouverture fichier ...");
  EXPECT_EQ(icon, QMessageBox::NoIcon);
}

} // namespace

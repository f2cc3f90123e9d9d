/*
 * Drives the film controls of the main window by clicking their buttons and compares the picture,
 * the status bar, the dialogs and the files that result. Most tests write a small numbered film
 * into a temporary folder, queue its path as the dialog's answer and click Button2. Button4 and
 * Button3 then step forward and back, Button1 saves the frame shown and Button6 the whole film.
 * dialogs collects the boxes shown, so it is cleared before a step whose boxes are to be compared
 * alone.
 */
#include "platform/avifile/avifile.h"
#include "platform/forms/image_box.h"
#include "platform/forms/qt_dialogs.h"
#include "platform/forms/status_bar.h"
#include "support/avi_fixture.h"
#include "support/main_window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

namespace {

// The iterator's own descriptor is counted too, which cancels out because callers compare two
// counts taken the same way.
int openFileDescriptors() {
  int n = 0;
  for ([[maybe_unused]] auto &e : std::filesystem::directory_iterator("/proc/self/fd"))
    ++n;
  return n;
}

class FilmControlsTest : public MainWindowTest {
protected:
  QString film(support::FilmCodec codec, int frames, const QString &name = "chute.avi", int w = 320,
               int h = 240) {
    const QString path = dir.filePath(name);
    support::writeTestFilm(path.toStdString(), codec, w, h, frames);
    return path;
  }
  // The answer must be queued before the click, because the click runs the dialog that takes it.
  void open(const QString &path) {
    dialogs.fileAnswers.push_back(path);
    form1->film().Button2->click();
  }
  // Reads the number out of the displayed pixels, independently of filmState.imagecour, so a
  // counter that moves without its picture is caught.
  int shownNumber() { return support::readFrameNumber(form1->film().Image1->picture()); }

  QTemporaryDir dir;
};

TEST_F(FilmControlsTest, OpeningShowsTheFirstFrameAndEnablesStepping) {
  const QString path = film(support::FilmCodec::Mjpeg, 5);
  // A leftover point, so the zeros expected after opening prove a reset.
  form1->st.ptx[0] = 10;
  form1->st.pty[0] = 10;
  form1->st.nbpt = 1;
  open(path);

  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Open);
  EXPECT_EQ(dialogs.shown[0].file.filter, "Fichiers AVI (*.avi)|*.avi");
  EXPECT_EQ(dialogs.shown[0].file.defaultExt, "avi");
  EXPECT_EQ(dialogs.shown[0].file.initialDir, form1->dossierprog);
  EXPECT_EQ(form1->bar->panelText(0), path);
  EXPECT_EQ(form1->bar->panelText(1), "Image n: 1 / 5");
  EXPECT_EQ(form1->filmState.nbimages, 5);
  EXPECT_EQ(form1->filmState.imagecour, 1);
  EXPECT_TRUE(form1->film().Button3->isEnabled());
  EXPECT_TRUE(form1->film().Button4->isEnabled());
  EXPECT_EQ(shownNumber(), 1);
  EXPECT_EQ(form1->film().Image1->picture().size(), QSize(320, 240));
  EXPECT_EQ(form1->st.nbpt, 0);
  EXPECT_EQ(form1->st.ptx[0], 0);
}

TEST_F(FilmControlsTest, TheFrameFillsTheAreaWithItsProportionsFromTheTopLeft) {
  const struct {
    int w, h;
    // The place the frame takes in the 640 x 480 area, scaled by the smaller ratio: 720 x 576
    // gives min(640/720, 480/576) = 0.833, hence 600 x 480 with a strip of 40 free at the right.
    QSize shown;
  } cases[] = {{320, 240, {640, 480}}, {720, 576, {600, 480}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.w);
    open(film(support::FilmCodec::Raw24, 2, QString("f%1.avi").arg(c.w), c.w, c.h));
    const QImage frame = form1->film().Image1->picture();
    ASSERT_EQ(frame.size(), QSize(c.w, c.h));
    const QImage shown = form1->film().Image1->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(640, 480));
    // The far corner of the frame lands at the far corner of its scaled place.
    const QPoint far(c.shown.width() - 1, c.shown.height() - 1);
    EXPECT_EQ(shown.pixel(far), frame.pixel(c.w - 1, c.h - 1));
    EXPECT_EQ(shown.pixel(0, 0), frame.pixel(0, 0));
    // Checks that the frame stops at its scaled width: column 605 lies in the free strip and is
    // compared with the frame's last column at source row 10 * 576 / 480 = 12.
    if (c.shown.width() < 640) {
      EXPECT_NE(shown.pixel(c.shown.width() + 5, 10), frame.pixel(c.w - 1, 10 * c.h / 480));
    }
  }
}

TEST_F(FilmControlsTest, CancellingTheDialogChangesNothing) {
  form1->st.nbpt = 1;
  form1->st.ptx[0] = 10;
  // No answer is queued, which stands for a cancelled dialog.
  form1->film().Button2->click();
  EXPECT_EQ(form1->bar->panelText(0), "Fichier");
  EXPECT_EQ(form1->st.nbpt, 1);
  EXPECT_FALSE(form1->film().Button4->isEnabled());
}

TEST_F(FilmControlsTest, SteppingStaysWithinTheFilmAndShowsTheKthFrame) {
  for (auto codec : {support::FilmCodec::Mjpeg, support::FilmCodec::Raw24, support::FilmCodec::Pal8,
                     support::FilmCodec::Mpeg4}) {
    SCOPED_TRACE(support::filmCodecName(codec));
    open(film(codec, 6, QString(support::filmCodecName(codec)) + ".avi"));
    for (int k = 2; k <= 6; ++k) {
      form1->film().Button4->click();
      EXPECT_EQ(form1->bar->panelText(1), QString("Image n: %1 / 6").arg(k));
      EXPECT_EQ(shownNumber(), k);
    }
    // A press past the last frame leaves both the counter and the picture at 6.
    form1->film().Button4->click();
    EXPECT_EQ(form1->filmState.imagecour, 6);
    EXPECT_EQ(shownNumber(), 6);
    for (int k = 5; k >= 1; --k) {
      form1->film().Button3->click();
      EXPECT_EQ(shownNumber(), k);
    }
    form1->film().Button3->click();
    EXPECT_EQ(form1->filmState.imagecour, 1);
    EXPECT_EQ(form1->bar->panelText(1), "Image n: 1 / 6");
  }
}

TEST_F(FilmControlsTest, AMissingFilmGivesTheNoticeAndStillResets) {
  open(dir.filePath("absent.avi"));
  EXPECT_EQ(dialogs.log(),
            (std::vector<QString>{"open", "beep", "message:Erreur d'ouverture fichier ..."}));
  EXPECT_EQ(dialogs.shown.back().caption, QString::fromUtf8("Traitement vidéo"));
  EXPECT_EQ(dialogs.shown.back().icon, forms::MsgIcon::None);
  EXPECT_EQ(form1->bar->panelText(1), "Image n: 1 / 0");
  // The buttons are enabled even though no film could be read, so a press has to cope with 0
  // frames: it repeats the notice and stays at 1.
  EXPECT_TRUE(form1->film().Button4->isEnabled());
  dialogs.clear();
  form1->film().Button4->click();
  EXPECT_EQ(form1->filmState.imagecour, 1);
  EXPECT_EQ(dialogs.log(),
            (std::vector<QString>{"beep", "message:Erreur d'ouverture fichier ..."}));
}

TEST_F(FilmControlsTest, TheFilmDialogTakesTheNameOfAFileThatDoesNotExist) {
  forms::QtDialogs qtDialogs;
  // Starts with a mode the test does not expect, so the check below fails if the timer never
  // reached the dialog.
  QFileDialog::FileMode mode = QFileDialog::Directory;
  // Answers the dialog once it is shown: types the name of a missing file and confirms it.
  QTimer answer;
  // openFile blocks in the dialog's own event loop, so the answer has to come from a timer that
  // fires inside it. The timer keeps firing until a file dialog is up, then stops so that it
  // answers once.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog) return;
    answer.stop();
    mode = dialog->fileMode();
    if (mode != QFileDialog::AnyFile) { // it would refuse the name with a box of its own
      dialog->reject();
      return;
    }
    dialog->selectFile(dir.filePath("absent"));
    // accept is a protected slot of QFileDialog, hence the call by name.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  answer.start(0);
  const auto chosen = qtDialogs.openFile({"Fichiers AVI (*.avi)|*.avi", "avi", form1->dossierprog});
  EXPECT_EQ(mode, QFileDialog::AnyFile);
  // The typed name has no extension; the default one, avi, is added.
  EXPECT_EQ(chosen, std::optional<QString>(dir.filePath("absent.avi")));
}

TEST_F(FilmControlsTest, SavingBeforeAnyFilmGivesItsNotice) {
  form1->film().Button1->click();
  form1->film().Button6->click();
  EXPECT_EQ(dialogs.log(),
            (std::vector<QString>{"beep", QString::fromUtf8("message:Aucun film n'a été ouvert..."),
                                  "beep", "message:Veuillez donner le nom d'un fichier AVI ..."}));
}

TEST_F(FilmControlsTest, SavingTheCurrentFrameNamesItAfterTheFilm) {
  open(film(support::FilmCodec::Raw24, 4, "chute.avi"));
  form1->film().Button4->click();
  form1->film().Button4->click();
  dialogs.clear();
  form1->film().Button1->click();
  // Two steps from frame 1 lead to 3, and chute.avi without its last four characters is chute,
  // hence chute3.bmp.
  const QString out = dir.filePath("chute3.bmp");
  ASSERT_TRUE(QFileInfo::exists(out));
  EXPECT_EQ(support::readFrameNumber(QImage(out)), 3);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            QString::fromUtf8("L'image a été enregistrée sous:\r\n\n") + out);
  EXPECT_EQ(dialogs.shown[0].caption, "Nouveau chemin");
  EXPECT_EQ(dialogs.shown[0].icon, forms::MsgIcon::Information);
}

TEST_F(FilmControlsTest, SavingAllFramesWritesOneFilePerFrame) {
  // A five-letter extension still loses exactly four characters.
  open(film(support::FilmCodec::Mjpeg, 7, "chute.avi2"));
  dialogs.clear();
  form1->film().Button6->click();
  for (int k = 1; k <= 7; ++k) {
    // Taking avi2 off chute.avi2 leaves the dot, so the names run from chute.-1.bmp to
    // chute.-7.bmp.
    const QString out = dir.filePath(QString("chute.-%1.bmp").arg(k));
    ASSERT_TRUE(QFileInfo::exists(out)) << out.toStdString();
    EXPECT_EQ(support::readFrameNumber(QImage(out)), k);
  }
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("chute.-8.bmp")));
  EXPECT_EQ(form1->film().progbar->value(), 0);
  // The bar is back at its start, while its range still tells the number of frames saved.
  EXPECT_EQ(form1->film().progbar->maximum(), 7);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            QString::fromUtf8("Les images ont été enregistrées sous:\r\n\n") +
                dir.filePath("chute.") + "-xx.bmp");
  EXPECT_EQ(dialogs.shown[0].caption, QString::fromUtf8("Série d'images enregistrées"));
}

TEST_F(FilmControlsTest, SavingAllFramesOfAnUnreadableFilmWritesNothingAndClaimsNothing) {
  QFile bad(dir.filePath("vide.avi"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.close();
  open(bad.fileName());
  dialogs.clear();
  form1->film().Button6->click();
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.bmp"}).isEmpty());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].icon, forms::MsgIcon::Warning);
  // A warning takes the place of the success box; its text is checked for what it must not claim.
  EXPECT_FALSE(dialogs.shown[0].text.contains(QString::fromUtf8("enregistrées sous")));
  // An empty bar, not the busy indicator that a range of 0 to 0 shows.
  EXPECT_EQ(form1->film().progbar->value(), 0);
  EXPECT_LT(form1->film().progbar->minimum(), form1->film().progbar->maximum());
}

TEST_F(FilmControlsTest, SavingAFrameThatCannotBeReadWritesNothingAndSaysSo) {
  const QString notSaved = QString::fromUtf8(
      "message:Cette image du film n'a pas pu être lue : aucun fichier n'a été enregistré.");
  struct Case {
    const char *name;
    // Brings the window into the state for the case. The boxes it causes are cleared before the
    // save, so log lists those of the save alone.
    std::function<void()> arrange;
    std::vector<QString> log;
  };
  const Case cases[] = {
      {"a film whose first stream is audio",
       [&] {
         const QString path = dir.filePath("son.avi");
         support::writeAudioFirstFilm(path.toStdString(), 64, 48, 3);
         open(path);
       },
       {"beep", notSaved}},
      {"a film gone since its opening",
       [&] {
         open(film(support::FilmCodec::Raw24, 3, "parti.avi"));
         // The save reads the film again from disk, so removing the file now makes it fail: first
         // comes the opening notice, then the one about the unsaved frame.
         QFile::remove(dir.filePath("parti.avi"));
       },
       {"beep", "message:Erreur d'ouverture fichier ...", "beep", notSaved}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    dialogs.clear();
    QTest::mouseClick(form1->film().Button1, Qt::LeftButton);
    EXPECT_EQ(dialogs.log(), c.log);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.bmp"}).isEmpty());
    const ShownBox &box = dialogs.shown.back();
    EXPECT_EQ(box.caption, forms::applicationTitle());
    EXPECT_EQ(box.icon, forms::MsgIcon::None);
    EXPECT_EQ(box.buttons, forms::MsgButtons::OK);
    EXPECT_TRUE(box.screenCentred);
  }
}

TEST_F(FilmControlsTest, AFrameThatCannotBeWrittenRaisesAndShowsNoSuccess) {
  open(film(support::FilmCodec::Raw24, 3, "chute.avi"));
  QDir(dir.path()).mkdir("chute1.bmp"); // a folder where the file should go
  dialogs.clear();
  form1->film().Button1->click();
  // The error is the single box, so the success message was not reached.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Error);
  EXPECT_TRUE(dialogs.shown[0].text.startsWith("Cannot create file"));
}

TEST_F(FilmControlsTest, FrameOperationsKeepToTheFilmOpenedLast) {
  open(film(support::FilmCodec::Raw24, 3, "chute.avi"));
  // Another name in the status bar (a still capture writes one there) changes nothing.
  form1->bar->setPanelText(0, "image.bmp");
  // Were the output name taken from here, the save would give photo2.bmp instead of chute2.bmp.
  form1->filmState.nomfilm = dir.filePath("photo.jpg");
  dialogs.clear();
  form1->film().Button4->click();
  EXPECT_EQ(shownNumber(), 2);
  form1->film().Button1->click();
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("chute2.bmp")));
  EXPECT_EQ(dialogs.log().size(), 1u);
}

TEST_F(FilmControlsTest, RepeatedReadsLeaveNothingOpen) {
  open(film(support::FilmCodec::Mpeg4, 5));
  // Counted once the film has been opened, so the comparison covers the stepping alone.
  const int before = openFileDescriptors();
  // One step back, then two forward: from frame 1 the presses lead to 1, 2, 3, 2, 3, 4 and so on,
  // until they push against the last frame.
  for (int i = 0; i < 100; ++i)
    (i % 3 == 0 ? form1->film().Button3 : form1->film().Button4)->click();
  EXPECT_EQ(openFileDescriptors(), before);
  EXPECT_EQ(avifile::openHandles(), 0);
  EXPECT_EQ(avifile::initCount(), 0);
}

TEST_F(FilmControlsTest, FailedReadsLeaveNothingOpen) {
  QFile empty(dir.filePath("vide.avi"));
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  QFile text(dir.filePath("texte.avi"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write(QByteArray(4096, 'x'));
  text.close();
  const int before = openFileDescriptors();
  QImage picture;
  // Three ways to fail: no file, a file of no bytes, and 4096 bytes that are no film. Each must
  // give back what it opened on the way.
  for (const QString &name : {dir.filePath("absent.avi"), empty.fileName(), text.fileName()}) {
    // 0 is the failure result, and the picture must stay null.
    EXPECT_EQ(form1->ImageRecup(name, 1, picture), 0) << name.toStdString();
    EXPECT_TRUE(picture.isNull());
  }
  EXPECT_EQ(openFileDescriptors(), before);
  EXPECT_EQ(avifile::openHandles(), 0);
  EXPECT_EQ(avifile::initCount(), 0);
}

} // namespace

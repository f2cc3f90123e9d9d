// The acquisition tab in the real main window, with the camera off.
#include "call_log.h"
#include "capture/camera.h"
#include "platform/forms/directory_list_box.h"
#include "platform/forms/drive_combo_box.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/status_bar.h"
#include "support/main_window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// Works on the tab without turning on a working camera, so the tests look at captions, names and
// counters and need no capture device. The current directory is restored because it belongs to the
// whole process and would carry over into later tests.
class AcquisitionTabTest : public MainWindowTest {
protected:
  void SetUp() override {
    start_ = QDir::currentPath();
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    // Closes the window before the directory changes back beneath it.
    MainWindowTest::TearDown();
    QDir::setCurrent(start_);
  }
  acquisition::AcquisitionTab &tab() { return form1->acquisition(); }
  // Chooses folder in the directory list, as opening it there does.
  void choose(const QString &folder) { tab().DirectoryListBox1->setDirectory(folder); }

  QString start_;
};

TEST_F(AcquisitionTabTest, ControlsStandAtTheirPlaces) {
  auto &t = tab();
  EXPECT_EQ(t.Camera1->parentWidget(), form1->TabSheet6);
  // Camera1 fills the tab, and the green panel is its child, so the panel shows as long as no
  // video covers it.
  EXPECT_EQ(t.Camera1->Align(), forms::TCustomPanel::alClient);
  EXPECT_EQ(t.Camera1->FichierVideo(), "Video.avi");
  EXPECT_EQ(t.Camera1->FichierImage(), "Imagen.bmp");
  EXPECT_FALSE(t.Camera1->Actif());
  EXPECT_EQ(t.Panel4->parentWidget(), t.Camera1);
  EXPECT_EQ(t.Panel4->palette().color(QPalette::Window), QColor(192, 220, 192));
  EXPECT_EQ(t.comactiv->caption(), QString::fromUtf8("Activer caméra"));
  EXPECT_EQ(t.comactiv->geometry(), QRect(2, 7, 100, 20));
  EXPECT_EQ(t.comvid->caption(), "Enregistrer");
  // Separate groups let the camera button and the recording button be down at the same time; speed
  // buttons sharing a group release each other.
  EXPECT_NE(t.comactiv->groupIndex(), t.comvid->groupIndex());
  EXPECT_EQ(t.BitBtn1->text(), "Capturer image");
  EXPECT_EQ(t.BitBtn2->text(), "Capt press-pap");
  for (QWidget *w : {static_cast<QWidget *>(t.comactiv), static_cast<QWidget *>(t.comvid),
                     static_cast<QWidget *>(t.BitBtn1), static_cast<QWidget *>(t.BitBtn2)}) {
    EXPECT_TRUE(w->font().bold());
    EXPECT_EQ(w->palette().color(QPalette::ButtonText), QColor(Qt::blue));
  }
  EXPECT_EQ(t.comreglagevid->text(), QString::fromUtf8("Réglages"));
  EXPECT_EQ(t.comformat->text(), "Format");
  EXPECT_EQ(t.comselectcompress->text(), "Compression");
  EXPECT_EQ(t.Edit1->text(), "video");
  EXPECT_EQ(t.Edit2->text(), "image");
  EXPECT_FALSE(t.chinc->isChecked());
  EXPECT_EQ(t.DriveComboBox1->dirList(), t.DirectoryListBox1);
  EXPECT_EQ(t.DirectoryListBox1->itemHeight(), 16);
  EXPECT_EQ(t.DirectoryListBox1->Directory(), QDir::currentPath());
  EXPECT_TRUE(t.Memo2->isReadOnly());
  // The creation steps: the program folder as the folder box's only line, the counter at 0.
  EXPECT_EQ(t.Memo2->toPlainText(), form1->dossierprog);
  EXPECT_EQ(t.ninc, 0);
}

TEST_F(AcquisitionTabTest, GroupBoxesKeepToTheRightEdgeWhenTheWindowGrows) {
  form1->resize(1000, 650);
  form1->show();
  form1->PageControl1->setCurrentWidget(form1->TabSheet6);
  // Lets the pending resize and layout events run, since the geometry read below depends on them.
  QCoreApplication::processEvents();
  auto &t = tab();
  const int width = form1->TabSheet6->width();
  EXPECT_EQ(t.Camera1->size(), form1->TabSheet6->size());
  // The distance to the right edge is fixed at 5 pixels: on a tab 990 wide, the box of width 106
  // starts at 990 - 5 - 106 = 879.
  EXPECT_EQ(t.GroupBox2->geometry(), QRect(width - 5 - 106, 5, 106, 93));
  EXPECT_EQ(t.GroupBox10->geometry(), QRect(width - 3 - 112, 97, 112, 417));
}

TEST_F(AcquisitionTabTest, TheFilmPathHasOneSeparatorWithAndWithoutAClosingSlash) {
  QTemporaryDir dir;
  auto &t = tab();
  // At start the folder box holds the program folder, closing "/" included.
  t.comvid->click();
  // dossierprog already ends in a slash, so plain concatenation gives the expected path.
  EXPECT_EQ(t.Camera1->FichierVideo(), form1->dossierprog + "video.avi");
  // Starting a recording sets its frame rate to that of the preview.
  EXPECT_EQ(t.Camera1->FramesCaptura(), t.Camera1->FramesPreview());
  // Releases the button, so that the next click on it is a start again and builds a new path.
  t.comvid->click();

  choose(dir.path());
  EXPECT_EQ(t.Memo2->toPlainText(), dir.path());
  t.Edit1->setText("chute");
  t.comvid->click();
  // A temporary folder's path has no closing slash, so here the separator has to be added.
  EXPECT_EQ(t.Camera1->FichierVideo(), dir.path() + "/chute.avi");
  t.comvid->click();
}

TEST_F(AcquisitionTabTest, StillsAreNumberedFromOneAgainAfterEachClickOnInc) {
  QTemporaryDir dir;
  auto &t = tab();
  // Before any change of the list, stills go to the folder current at start.
  t.BitBtn1->click();
  // The name is set even though the camera is off, which lets the test read it without a picture
  // being taken.
  EXPECT_EQ(t.Camera1->FichierImage(), QDir::currentPath() + "/image.bmp");
  choose(dir.path());
  t.BitBtn1->click();
  EXPECT_EQ(t.Camera1->FichierImage(), dir.path() + "/image.bmp");
  EXPECT_EQ(form1->bar->panelText(0), "image.bmp");

  // Turns numbering on and starts the count at 0; each still raises it before its name is built,
  // so the first one is image1.
  t.chinc->click();
  QStringList names;
  for (int i = 0; i < 3; ++i) {
    t.BitBtn1->click();
    names << form1->bar->panelText(0);
  }
  EXPECT_EQ(names, QStringList({"image1.bmp", "image2.bmp", "image3.bmp"}));
  EXPECT_EQ(t.Camera1->FichierImage(), dir.path() + "/image3.bmp");
  // A new image name goes on with the count; a click on "inc." restarts it, ticked or not.
  t.Edit2->setText("bille");
  t.BitBtn1->click();
  EXPECT_EQ(form1->bar->panelText(0), "bille4.bmp");
  t.chinc->click();
  // Two clicks untick and tick the box again, so numbering is on as before but the count went from
  // 4 back to 0.
  t.chinc->click();
  EXPECT_EQ(t.ninc, 0);
  t.BitBtn1->click();
  EXPECT_EQ(form1->bar->panelText(0), "bille1.bmp");
}

TEST_F(AcquisitionTabTest, WithTheCameraOffEachButtonTakesOnlyItsOwnSteps) {
  QTemporaryDir dir;
  choose(dir.path());
  auto &t = tab();
  // Created after the window and the folder are ready, so that just the clicks below can add
  // entries.
  CallLog log;
  t.chinc->click();

  t.comvid->click();
  EXPECT_TRUE(t.comvid->down());
  EXPECT_EQ(t.comvid->caption(), "Stopper Enreg");
  // The caption and the down state follow the clicks alone, with no recording behind them.
  t.comvid->click();
  EXPECT_FALSE(t.comvid->down());
  EXPECT_EQ(t.comvid->caption(), "Enregistrer");
  t.BitBtn1->click();
  // The count and the status bar move on although no picture can be taken.
  EXPECT_EQ(t.ninc, 1);
  EXPECT_EQ(form1->bar->panelText(0), "image1.bmp");
  t.BitBtn2->click();
  t.comreglagevid->click();
  t.comformat->click();
  t.comselectcompress->click();

  // The log being empty shows that each handler stopped before the capture entry points, and the
  // checks below add that no dialog, file or capture window resulted.
  EXPECT_TRUE(log.calls.empty()) << log.calls.front();
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.log().front().toStdString();
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  EXPECT_EQ(VentanaCaptura, nullptr);
}

TEST_F(AcquisitionTabTest, AFailedActivationLeavesEteindreCameraAndTheNextClickDeactivates) {
  setenv("TV_CAPTURE_DRIVERS", "", 1);
  auto &t = tab();
  // An index without a driver makes the activation fail in a controlled way.
  t.Camera1->SetlmageDevice(9); // no driver there
  t.comactiv->click();
  EXPECT_TRUE(t.comactiv->down());
  EXPECT_EQ(t.comactiv->caption(), QString::fromUtf8("Eteindre caméra"));
  // Actif stays true after the failure. This is what makes the next click a deactivation and not a
  // second attempt.
  EXPECT_TRUE(t.Camera1->Actif());
  ASSERT_EQ(dialogs.log(), std::vector<QString>{QString::fromUtf8(
                               "error:Putain ! Il est encore planté ce bordel !")});
  EXPECT_EQ(dialogs.shown[0].caption, forms::applicationTitle());

  // Dropping the error already checked lets the last test of shown speak for the second click
  // alone.
  dialogs.clear();
  t.comactiv->click();
  EXPECT_FALSE(t.comactiv->down());
  EXPECT_EQ(t.comactiv->caption(), QString::fromUtf8("Activer caméra"));
  EXPECT_FALSE(t.Camera1->Actif());
  EXPECT_EQ(VentanaCaptura, nullptr);
  EXPECT_TRUE(dialogs.shown.empty());
  // The variable belongs to the process, so it must not reach later tests.
  unsetenv("TV_CAPTURE_DRIVERS");
}

} // namespace

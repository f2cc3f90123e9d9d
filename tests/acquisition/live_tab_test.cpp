// The acquisition tab in the real main window with a lavfi test-pattern driver.
#include "capture/camera.h"
#include "platform/forms/directory_list_box.h"
#include "platform/forms/speed_button.h"
#include "platform/forms/status_bar.h"
#include "support/main_window_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace {

// A moving 320x240 pattern. The tests below rely on both properties: they compare image sizes with
// 320x240 and expect successive frames to differ.
constexpr const char *kPattern = "lavfi:testsrc2=size=320x240:rate=30";

// Selects the pattern as capture device, points the folder list at a temporary directory and
// brings the tab to the front. The camera itself stays off until a test calls activate().
class LiveTab : public MainWindowTest {
protected:
  void SetUp() override {
    start_ = QDir::currentPath();
    // Set before the base fixture builds the window, so the pattern is already listed by then.
    setenv("TV_CAPTURE_DRIVERS", kPattern, 1);
    MainWindowTest::SetUp();
    // The pattern comes after any camera of the machine.
    char name[80], version[100];
    // Keeps the last index that answers: with one real camera at 0 and the pattern at 1, lavfi_
    // becomes 1. It stays -1 when no driver answers, which the next assertion catches.
    for (avicap::UINT i = 0; i < 10; ++i)
      if (avicap::capGetDriverDescriptionA(i, name, sizeof name, version, sizeof version))
        lavfi_ = int(i);
    ASSERT_GE(lavfi_, 0);
    tab().Camera1->SetlmageDevice(lavfi_);
    ASSERT_TRUE(dir_.isValid());
    tab().DirectoryListBox1->setDirectory(dir_.path());
    form1->show();
    form1->PageControl1->setCurrentWidget(form1->TabSheet6);
  }
  void TearDown() override {
    // The window goes first, while the driver variable and the folder it worked with are still in
    // place.
    MainWindowTest::TearDown();
    unsetenv("TV_CAPTURE_DRIVERS");
    QDir::setCurrent(start_);
  }
  acquisition::AcquisitionTab &tab() { return form1->acquisition(); }
  // Turns the camera on and waits 400 ms so that frames can arrive. A failed assertion here leaves
  // this helper but not the calling test, which goes on with its next line.
  void activate() {
    tab().comactiv->click();
    ASSERT_NE(VentanaCaptura, nullptr) << dialogs.log().front().toStdString();
    QTest::qWait(400);
  }
  QString inDir(const QString &name) const { return dir_.path() + "/" + name; }

  QString start_;
  QTemporaryDir dir_;
  int lavfi_ = -1;
};

// Share of the pixels of the component's uncovered part that are the green panel's.
double greenShare(const QImage &grab, const QRect &area) {
  // Samples one pixel in four along each axis; a width of 10 gives the offsets 0, 4 and 8, which
  // is 10 / 4 + 1 = 3.
  int green = 0;
  for (int y = area.top(); y <= area.bottom(); y += 4)
    for (int x = area.left(); x <= area.right(); x += 4)
      green += grab.pixelColor(x, y) == QColor(192, 220, 192);
  return double(green) / ((area.width() / 4 + 1) * (area.height() / 4 + 1));
}

TEST_F(LiveTab, LiveVideoCoversTheGreenPanelAndMoves) {
  // The part to the left of the command box, where nothing hides the panel or the video.
  const QRect uncovered(0, 0, tab().GroupBox10->x() - 1, form1->TabSheet6->height());
  const QImage off = form1->TabSheet6->grab().toImage();
  EXPECT_GT(greenShare(off, uncovered), 0.95);

  activate();
  const QImage first = form1->TabSheet6->grab().toImage();
  // At 15 preview frames a second, 300 ms covers about four frames, enough for the two grabs to
  // differ.
  QTest::qWait(300);
  const QImage second = form1->TabSheet6->grab().toImage();
  EXPECT_LT(greenShare(first, uncovered), 0.05);
  EXPECT_NE(first.copy(uncovered), second.copy(uncovered));
  // The commands stay over the live video.
  QWidget *hit = form1->TabSheet6->childAt(tab().GroupBox10->geometry().center());
  // childAt returns the innermost widget at the point, which may be a control inside the box and
  // not the box itself.
  EXPECT_TRUE(hit == tab().GroupBox10 || tab().GroupBox10->isAncestorOf(hit));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LiveTab, ARecordingGoesIntoTheChosenFolderAndStepsFrameByFrame) {
  activate();
  tab().comvid->click();
  EXPECT_EQ(tab().comvid->caption(), "Stopper Enreg");
  QTest::qWait(1200);
  tab().comvid->click();
  EXPECT_EQ(tab().comvid->caption(), "Enregistrer");
  EXPECT_TRUE(dialogs.shown.empty());
  const QString film = inDir("video.avi");
  ASSERT_TRUE(QFileInfo(film).isFile());

  // Opened on the first tab, at the preview's 15 frames a second.
  dialogs.fileAnswers.push_back(film);
  form1->Button2Click();
  const int count = form1->filmState.nbimages;
  // 1.2 s at 15 frames a second is 18 frames; the bounds leave room for timer delays on both
  // sides.
  EXPECT_GE(count, 12);
  EXPECT_LE(count, 26);
  QImage previous;
  for (int k = 1; k <= count; ++k) {
    QImage frame;
    bool decoded = false;
    ASSERT_EQ(form1->ImageRecup(film, k, frame, &decoded), count) << k;
    ASSERT_TRUE(decoded) << k;
    EXPECT_EQ(frame.size(), QSize(320, 240));
    // The first frame has no predecessor, as previous is still a null image. Frame numbers start
    // at 1.
    if (k > 1) {
      EXPECT_NE(frame, previous) << k; // the pattern moves from frame to frame
    }
    previous = frame;
  }
  form1->Button4Click();
  EXPECT_EQ(form1->bar->panelText(1), QStringLiteral("Image n: 2 / %1").arg(count));
}

TEST_F(LiveTab, ClosingTheWindowDuringARecordingLeavesACompleteFilm) {
  activate();
  tab().comvid->click();
  QTest::qWait(500);
  // Destroys the window in mid-recording. The base versions are called directly so that the
  // temporary folder and the driver variable survive, and the new window gives the framework's own
  // TearDown something to close.
  MainWindowTest::TearDown();
  MainWindowTest::SetUp();
  QImage frame;
  bool decoded = false;
  EXPECT_GE(form1->ImageRecup(inDir("video.avi"), 1, frame, &decoded), 3);
  EXPECT_TRUE(decoded);
}

TEST_F(LiveTab, StillsGoIntoTheListsFolderAndToTheClipboard) {
  activate();
  tab().chinc->click();
  tab().BitBtn1->click();
  tab().BitBtn1->click();
  EXPECT_EQ(form1->bar->panelText(0), "image2.bmp");
  for (const char *name : {"image1.bmp", "image2.bmp"}) {
    const QImage still(inDir(name));
    EXPECT_EQ(still.size(), QSize(320, 240)) << name;
  }

  // Emptied first, so that an image found afterwards must come from BitBtn2.
  QGuiApplication::clipboard()->clear();
  tab().BitBtn2->click();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(320, 240));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(LiveTab, OnlyTheDialogsTheDriverHasAreShown) {
  activate();
  tab().comreglagevid->click(); // a lavfi input has no source dialog
  tab().comformat->click();
  tab().comselectcompress->click();
  const QString driver = tab().Camera1->DriverName();
  EXPECT_EQ(dialogs.log(),
            (std::vector<QString>{"error:Pas bon !", "format:" + driver, "compression"}));
}

TEST_F(LiveTab, ANameOfMoreThan255CharactersWritesNothingAndSaysSo) {
  activate();
  // One character more than the 255 that are accepted.
  const QString longName(256, 'a');
  tab().Edit2->setText(longName);
  tab().BitBtn1->click();
  tab().Edit1->setText(longName);
  tab().comvid->click();
  // The button changes its caption although no recording started, so a second click is needed to
  // bring it back.
  EXPECT_EQ(tab().comvid->caption(), "Stopper Enreg");
  tab().comvid->click();

  // One message from the still and one from the recording; the click that stops adds none.
  ASSERT_EQ(dialogs.shown.size(), 2u);
  for (const ShownBox &box : dialogs.shown) {
    EXPECT_EQ(box.kind, ShownKind::Message);
    EXPECT_TRUE(box.text.contains("255")) << box.text.toStdString();
    EXPECT_EQ(box.caption, forms::applicationTitle());
    EXPECT_EQ(box.icon, forms::MsgIcon::None);
    EXPECT_EQ(box.buttons, forms::MsgButtons::OK);
  }
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(LiveTab, ARefusedCaptureFileIsReportedWithTheDriversName) {
  const QString gone = inDir("parti");
  ASSERT_TRUE(QDir().mkdir(gone));
  tab().DirectoryListBox1->setDirectory(gone);
  // Leaves the folder before it is removed, so that the process does not stand in a deleted
  // directory. The list still holds the old path, which makes the capture file impossible to
  // create.
  QDir::setCurrent(dir_.path());
  ASSERT_TRUE(QDir().rmdir(gone));
  activate();
  tab().comvid->click();
  EXPECT_EQ(tab().comvid->caption(), "Stopper Enreg");
  tab().comvid->click();
  EXPECT_EQ(dialogs.log(), std::vector<QString>{"message:" + tab().Camera1->DriverName() +
                                                ": Error en capFileSetCaptureFile"});
}

} // namespace

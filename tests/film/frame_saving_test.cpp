// Stepping and saving every frame of long-GOP films through the main window: each frame shown
// or written is the one its number names, and a frame that cannot be written ends the saving.
#include "platform/forms/image_box.h"
#include "support/avi_fixture.h"
#include "support/main_window_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Opens one film per test through longGopFilm and compares frame numbers read out of the pixels
// with the number the window or the file name claims.
class FrameSaving : public MainWindowTest {
protected:
  QString longGopFilm(int frames) {
    const QString path = dir.filePath("chute.avi");
    // H.264 where it can be written here, otherwise MPEG-4, so the tests do not depend on one
    // encoder.
    const auto codec = support::canWriteFilm(support::FilmCodec::H264) ? support::FilmCodec::H264
                                                                       : support::FilmCodec::Mpeg4;
    support::writeTestFilm(path.toStdString(), codec, 160, 120, frames, 40);
    dialogs.fileAnswers.push_back(path);
    form1->film().Button2->click();
    // Drops the opening dialog, so the counts of boxes cover the test's own clicks.
    dialogs.clear();
    return path;
  }
  int shownNumber() { return support::readFrameNumber(form1->film().Image1->picture()); }

  QTemporaryDir dir;
};

TEST_F(FrameSaving, SteppingBothWaysShowsTheFrameOfTheNumber) {
  longGopFilm(90);
  const char *presses = ">>>>><<<<<<>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>><<<<<<<<<>>><";
  for (const char *p = presses; *p; ++p) {
    (*p == '>' ? form1->film().Button4 : form1->film().Button3)->click();
    // Compared with imagecour instead of a position worked out from the presses, so a press held
    // at an end needs no special case. The test stops at the first wrong picture and names the
    // press, counted from 0.
    ASSERT_EQ(shownNumber(), form1->filmState.imagecour) << "press " << (p - presses);
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FrameSaving, EveryFrameOfALongGopFilmIsWrittenInOrder) {
  longGopFilm(90);
  form1->film().Button6->click();
  for (int k = 1; k <= 90; ++k) {
    const QString out = dir.filePath(QString("chute-%1.bmp").arg(k));
    ASSERT_EQ(support::readFrameNumber(QImage(out)), k) << out.toStdString();
  }
  // Exactly 90: no frame is written a second time under another name.
  EXPECT_EQ(QDir(dir.path()).entryList({"*.bmp"}).size(), 90);
  EXPECT_EQ(form1->film().progbar->value(), 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, QString::fromUtf8("Série d'images enregistrées"));
}

TEST_F(FrameSaving, AFrameThatCannotBeWrittenEndsTheSavingThere) {
  longGopFilm(10);
  QDir(dir.path()).mkdir("chute-4.bmp"); // a folder where the fourth frame should go
  form1->film().Button6->click();
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(support::readFrameNumber(QImage(dir.filePath(QString("chute-%1.bmp").arg(k)))), k);
  EXPECT_TRUE(QFileInfo(dir.filePath("chute-4.bmp")).isDir());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("chute-5.bmp")));
  // The bar keeps the count of frames written, 3, where a finished saving sets it back to 0.
  EXPECT_EQ(form1->film().progbar->value(), 3);
  // A single box: the error ends the saving before frame 5 and before the success message.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, ShownKind::Error);
  EXPECT_TRUE(
      dialogs.shown[0].text.startsWith("Cannot create file \"" + dir.filePath("chute-4.bmp")))
      << dialogs.shown[0].text.toStdString();
  // No temporary file is left beside the frames.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp").size(), 0);
}

} // namespace

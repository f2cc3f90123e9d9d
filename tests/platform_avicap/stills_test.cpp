// Stills: a frame grabbed without stopping the video, saved as a 24-bit BMP file or copied to
// the clipboard.
#include "capture_support.h"

#include "support/avi_fixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

using namespace captest;

namespace {

class Stills : public CaptureTest {
protected:
  void SetUp() override {
    CaptureTest::SetUp();
    connectTo({numberedDriver()});
    registerCallbacks();
  }
};

TEST_F(Stills, AGrabbedFrameIsSavedAsA24BitBmp) {
  const std::string still = path("still.bmp");
  EXPECT_EQ(send(WM_CAP_FILE_SAVEDIBA, 0, still.c_str()), 0); // nothing grabbed yet
  send(WM_CAP_SET_PREVIEW, 1);
  ASSERT_NE(send(WM_CAP_GRAB_FRAME_NOSTOP), 0);
  EXPECT_GE(callbackLog().frameCount(), 1u);
  ASSERT_NE(send(WM_CAP_FILE_SAVEDIBA, 0, still.c_str()), 0);

  QFile file(QString::fromStdString(still));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_EQ(bytes.size(), 54 + 160 * 3 * 120);
  EXPECT_EQ(bytes.left(2), "BM");
  EXPECT_EQ(uint8_t(bytes[28]), 24); // bits per pixel
  const QImage picture = QImage::fromData(bytes, "BMP");
  ASSERT_EQ(picture.size(), QSize(160, 120));
  EXPECT_GE(support::readFrameNumber(picture), 1); // upright: the number reads

  // Live video goes on after the grab.
  const size_t frames = callbackLog().frameCount();
  EXPECT_TRUE(waitFor([&] { return callbackLog().frameCount() > frames + 2; }, 2000));
}

TEST_F(Stills, AStillGoesOnlyToARegularFileInAnExistingFolder) {
  ASSERT_NE(send(WM_CAP_GRAB_FRAME_NOSTOP), 0);
  const std::string folderItself = folder.path().toStdString();
  const std::string missing = path("no/such/still.bmp");
  for (const std::string &name : {folderItself, missing, std::string()})
    EXPECT_EQ(send(WM_CAP_FILE_SAVEDIBA, 0, name.c_str()), 0) << name;
}

TEST_F(Stills, AGrabbedFrameIsCopiedToTheClipboard) {
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(send(WM_CAP_EDIT_COPY), 0); // nothing grabbed yet
  ASSERT_NE(send(WM_CAP_GRAB_FRAME_NOSTOP), 0);
  ASSERT_NE(send(WM_CAP_EDIT_COPY), 0);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(160, 120));
  EXPECT_GE(support::readFrameNumber(copied), 1);
}

} // namespace

// The component against the real capture window class and a lavfi test-pattern driver.
#include "capture/avi_captura.h"
#include "capture/camera.h"
#include "fake_capture.h"
#include "support/error_text.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Installs no hook, so messages reach the real window class; only ShownMessages is used from the
// fake's header.
class LiveCamera : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to be set before the drivers are listed below. The value asks for FFmpeg's testsrc2
    // pattern at 320x240 and 30 frames a second.
    setenv("TV_CAPTURE_DRIVERS", "lavfi:testsrc2=size=320x240:rate=30", 1);
    // The test pattern comes after any camera of the machine.
    char name[80], version[100];
    // The last index that answers wins: with a camera at 0 and the pattern at 1, lavfi ends as 1.
    for (avicap::UINT i = 0; i < 10; ++i)
      if (avicap::capGetDriverDescriptionA(i, name, sizeof name, version, sizeof version))
        lavfi = int(i);
    // A failed ASSERT in SetUp skips the test body, while TearDown still runs and finds camera
    // empty.
    ASSERT_GE(lavfi, 0) << "no lavfi driver";
    form.resize(400, 300);
    form.show();
    camera = std::make_unique<TCamera>(&form);
    camera->SetMessages(&shown);
    camera->SetlmageDevice(lavfi);
  }
  void TearDown() override {
    camera.reset();
    // The environment belongs to the whole process and would carry over into later tests.
    unsetenv("TV_CAPTURE_DRIVERS");
  }

  int lavfi = -1;
  ShownMessages shown;
  QWidget form;
  std::unique_ptr<TCamera> camera;
};

TEST_F(LiveCamera, FramesReachTheFrameEventAtAboutThePreviewRate) {
  // Atomic, so the handler may run on another thread than the one that waits and reads.
  std::atomic<int> frames = 0;
  std::atomic<bool> fromWindow = true;
  std::atomic<bool> filled = true;
  camera->SetOnFrame([&](QObject *, avicap::HWND w, avicap::VIDEOHDR *h) {
    ++frames;
    // Once false it stays false, so a single frame from another window fails the test.
    fromWindow = fromWindow && w == VentanaCaptura;
    filled = filled && h->lpData && h->dwBytesUsed > 0 && h->dwBytesUsed <= h->dwBufferLength;
  });
  camera->SetActif(true);
  ASSERT_NE(VentanaCaptura, nullptr);
  EXPECT_NE(camera->DriverName(), "No hay driver");

  avicap::CAPTUREPARMS parms{};
  // On a failure the zeroed record would make the checks below meaningless, so the test stops
  // here.
  ASSERT_NE(AviCaptura::capCaptureGetSetup(VentanaCaptura, &parms, sizeof parms), 0);
  EXPECT_EQ(parms.dwRequestMicroSecPerFrame, 66666u);
  EXPECT_NE(parms.fYield, 0);
  EXPECT_EQ(parms.vKeyAbort, avicap::VK_ESCAPE);
  EXPECT_EQ(parms.fAbortLeftMouse, 0);
  EXPECT_EQ(parms.fLimitEnabled, 0);

  QTest::qWait(1000); // 15 frames expected at 66 ms each
  // The bounds lie about seven frames either side of 15, which leaves room for a slow or uneven
  // machine.
  EXPECT_GE(frames, 8);
  EXPECT_LE(frames, 22);
  EXPECT_TRUE(fromWindow);
  EXPECT_TRUE(filled);

  camera->SetActif(false);
  EXPECT_EQ(VentanaCaptura, nullptr);
  const int after = frames;
  // Longer than two frame periods of 66 ms, so a preview still running would raise the count.
  QTest::qWait(150);
  EXPECT_EQ(frames, after);
}

TEST_F(LiveCamera, AStillAndAShortRecordingAreWritten) {
  QTemporaryDir dir;
  camera->SetActif(true);
  camera->SetFichierImage(dir.filePath("image1.bmp"));
  camera->CapturarImagen();
  QFile still(dir.filePath("image1.bmp"));
  ASSERT_TRUE(still.open(QIODevice::ReadOnly));
  // "BM" opens each Windows bitmap file, as "RIFF" below opens an AVI file.
  EXPECT_EQ(still.read(2), "BM");

  camera->SetFichierVideo(dir.filePath("video.avi"));
  camera->SetFramesCaptura(camera->FramesPreview());
  QElapsedTimer started;
  started.start();
  camera->IniciarGrabacion(); // on its own thread: returns at once
  EXPECT_LT(started.elapsed(), 500);
  // At 15 frames a second this leaves time for about ten frames.
  QTest::qWait(700);
  camera->DetenerGrabacion();
  EXPECT_TRUE(shown.messages.empty());
  QFile film(dir.filePath("video.avi"));
  ASSERT_TRUE(film.open(QIODevice::ReadOnly));
  EXPECT_EQ(film.read(4), "RIFF");
}

TEST_F(LiveCamera, ARefusedCaptureFileStartsNoRecording) {
  camera->SetActif(true);
  camera->SetFichierVideo("/nulle/part/video.avi");
  camera->IniciarGrabacion();
  // The refusal is reported as a message, not raised. ASSERT guards the read of messages[0] below.
  ASSERT_EQ(shown.messages.size(), 1u);
  EXPECT_EQ(shown.messages[0], camera->DriverName() + ": Error en capFileSetCaptureFile");
  // Stopping when no recording has started must not raise either.
  camera->DetenerGrabacion();
}

TEST_F(LiveCamera, ATestPatternHasNoSourceDialog) {
  camera->SetActif(true);
  EXPECT_FALSE(camera->TieneDialogoFuente());
  // Asking first with TieneDialogoFuente avoids this error, as opening a missing dialog raises.
  EXPECT_EQ(errorText([&] { camera->DialogoFuente(); }), "Pas bon !");
}

TEST_F(LiveCamera, AnIndexWithoutADriverIsRefusedAndDeactivatesCleanly) {
  // SetUp kept the last index that answered, so the one after it has no driver.
  camera->SetlmageDevice(lavfi + 1);
  EXPECT_EQ(errorText([&] { camera->SetActif(true); }),
            "Putain ! Il est encore planté ce bordel !");
  // As with the fake, a refused connection leaves the window open. The format dialog then fails
  // for want of a driver, and deactivating closes the window.
  EXPECT_NE(VentanaCaptura, nullptr);
  EXPECT_EQ(errorText([&] { camera->DialogoFormato(); }), "Pas bon format !");
  EXPECT_EQ(errorText([&] { camera->SetActif(false); }), "no error");
  EXPECT_EQ(VentanaCaptura, nullptr);
}

TEST_F(LiveCamera, WithNoDriverAtAllTheConnectionIsRefused) {
  // Takes back what SetUp set, so only real cameras are left. If one answers at index 0, the
  // connection would succeed and the test is skipped.
  unsetenv("TV_CAPTURE_DRIVERS");
  char name[80], version[100];
  if (avicap::capGetDriverDescriptionA(0, name, sizeof name, version, sizeof version))
    GTEST_SKIP() << "this machine has a camera";
  camera->SetlmageDevice(0);
  EXPECT_EQ(errorText([&] { camera->SetActif(true); }),
            "Putain ! Il est encore planté ce bordel !");
  camera->SetActif(false);
  EXPECT_EQ(VentanaCaptura, nullptr);
}

// Needs no component and no driver. FakeCapture gives the same 0 for a null window, so the two
// agree on this case.
TEST(LiveMessages, SentToNoWindowTheyDoNothingAndGiveZero) {
  using namespace AviCaptura;
  avicap::CAPTUREPARMS parms{};
  EXPECT_EQ(capDriverConnect(nullptr, 0), 0);
  EXPECT_EQ(capCaptureGetSetup(nullptr, &parms, sizeof parms), 0);
  EXPECT_EQ(capSetCallbackOnFrame(nullptr, nullptr), 0);
  EXPECT_EQ(capPreview(nullptr, 1), 0);
}

} // namespace

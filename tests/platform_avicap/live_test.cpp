// Live video of a connected capture window: capture parameters, preview and overlay, scaling,
// a failing driver.
#include "capture_support.h"

#include <QPainter>
#include <cstring>

using namespace captest;

namespace {

// Checks what a connected window does with its live video: the capture parameters, frame callbacks
// in preview, painting in overlay and scaling, and the end of the video by failure or
// disconnection. Tests connect, register the callbacks where they need the log, switch a mode on
// and pump events so that frames can arrive. The callback log keeps growing through a test, so
// later checks compare frame counts with an earlier one.
class LiveVideo : public CaptureTest {};

TEST_F(LiveVideo, CaptureParametersStartAtTheirDefaultsAndReadBackAsWritten) {
  connectTo({patternDriver(64, 48, 5)});
  const CAPTUREPARMS start = parms();
  // One second divided by 15 frames is 66666.67 microseconds, rounded up.
  EXPECT_EQ(start.dwRequestMicroSecPerFrame, 66667u);
  EXPECT_EQ(start.fYield, FALSE);
  EXPECT_EQ(start.vKeyAbort, VK_ESCAPE);
  EXPECT_EQ(start.fAbortLeftMouse, TRUE);
  EXPECT_EQ(start.fAbortRightMouse, TRUE);
  EXPECT_EQ(start.fLimitEnabled, FALSE);
  EXPECT_EQ(start.wTimeLimit, 0u);
  EXPECT_EQ(start.wPercentDropForError, 10u);
  EXPECT_EQ(start.dwIndexSize, 34952u);
  EXPECT_EQ(start.fMCIControl, FALSE);

  CAPTUREPARMS changed = start;
  changed.dwRequestMicroSecPerFrame = 66666;
  // Values such as -1 for a BOOL and 0xDEADBEEF must come back bit for bit; turning -1 into 1
  // would fail the comparison below.
  changed.fYield = -1;
  changed.fAbortLeftMouse = 0;
  changed.wTimeLimit = 30;
  changed.dwMCIStopTime = 0xDEADBEEF;
  setParms(changed);
  const CAPTUREPARMS back = parms();
  EXPECT_EQ(std::memcmp(&back, &changed, sizeof back), 0);

  // A shorter record changes only its own bytes; a null record, size 0 or a rate of 0 nothing.
  DWORD rate = 40000;
  // The four bytes cover just the first field, the frame period; the time limit of 30 set above
  // stays.
  EXPECT_NE(send(WM_CAP_SET_SEQUENCE_SETUP, sizeof rate, &rate), 0);
  EXPECT_EQ(parms().dwRequestMicroSecPerFrame, 40000u);
  EXPECT_EQ(parms().wTimeLimit, 30u);
  CAPTUREPARMS zero{};
  // The period in this record is 0, so the whole record is refused and the other zeros do not get
  // in either.
  EXPECT_EQ(send(WM_CAP_SET_SEQUENCE_SETUP, sizeof zero, &zero), 0);
  EXPECT_EQ(send(WM_CAP_SET_SEQUENCE_SETUP, sizeof zero, static_cast<CAPTUREPARMS *>(nullptr)), 0);
  EXPECT_EQ(send(WM_CAP_SET_SEQUENCE_SETUP, 0, &changed), 0);
  EXPECT_EQ(send(WM_CAP_GET_SEQUENCE_SETUP, 96, static_cast<CAPTUREPARMS *>(nullptr)), 0);
  EXPECT_EQ(parms().dwRequestMicroSecPerFrame, 40000u);
}

TEST_F(LiveVideo, PreviewCallsTheFrameCallbackAtThePreviewRate) {
  connectTo({patternDriver(160, 120, 30)});
  registerCallbacks();
  // 66 milliseconds between frames is about 15 per second, so the 1500 pumped below give some 22
  // callbacks.
  EXPECT_NE(send(WM_CAP_SET_PREVIEWRATE, 66), 0);
  EXPECT_NE(send(WM_CAP_SET_PREVIEW, 1), 0);
  EXPECT_EQ(callbackLog().statusIds(), std::vector<int>{IDS_CAP_STAT_LIVE_MODE});
  pump(1500);
  const size_t frames = callbackLog().frameCount();
  // 15 per second asked, from a 30 frames/s driver: loosely, for loaded machines.
  EXPECT_GE(frames, 10u);
  EXPECT_LE(frames, 25u);
  {
    // The log is read directly here, so its mutex is held; the block releases it before events are
    // pumped again.
    std::lock_guard lock(callbackLog().mutex);
    const VIDEOHDR &first = callbackLog().frames.front();
    // A row of 160 pixels takes 480 bytes, a multiple of four, so the rows need no padding: 57600
    // bytes in total.
    EXPECT_EQ(first.dwBytesUsed, 160u * 3 * 120);
    EXPECT_EQ(first.dwBufferLength, first.dwBytesUsed);
    EXPECT_TRUE(first.dwFlags & VHDR_DONE);
    EXPECT_LT(first.dwTimeCaptured, callbackLog().frames.back().dwTimeCaptured);
    for (HWND caller : callbackLog().callers)
      EXPECT_EQ(caller, window);
  }
  EXPECT_NE(send(WM_CAP_SET_PREVIEW, 0), 0);
  // Lets a callback already under way arrive before the count that must then stand still.
  pump(50);
  const size_t stopped = callbackLog().frameCount();
  pump(300);
  EXPECT_EQ(callbackLog().frameCount(), stopped);
}

TEST_F(LiveVideo, OverlayShowsTheVideoWithoutFrameCallbacks) {
  connectTo({patternDriver(160, 120, 30)});
  registerCallbacks();
  EXPECT_NE(send(WM_CAP_SET_PREVIEW, 1), 0);
  // Overlay takes over from preview: the picture goes on moving in the window while the frame
  // callbacks stop.
  EXPECT_NE(send(WM_CAP_SET_OVERLAY, 1), 0);
  EXPECT_EQ(callbackLog().statusIds(),
            (std::vector<int>{IDS_CAP_STAT_LIVE_MODE, IDS_CAP_STAT_OVERLAY_MODE}));
  pump(100);
  const size_t before = callbackLog().frameCount();
  pump(400);
  EXPECT_EQ(callbackLog().frameCount(), before);
  const QImage one = windowWidget(window)->grab().toImage();
  pump(300);
  const QImage two = windowWidget(window)->grab().toImage();
  EXPECT_NE(one, two); // the moving pattern
}

TEST_F(LiveVideo, ScaledVideoFillsTheWindowElseItKeepsItsSizeTopLeft) {
  // The window is twice the video in both directions. Unscaled, the 160x120 picture covers (20,
  // 20) but neither (170, 20), just right of it, nor (300, 220); scaled, it reaches the latter
  // too.
  connectTo({patternDriver(160, 120, 30)}, 320, 240);
  QWidget *widget = windowWidget(window);
  const QColor background = widget->palette().color(widget->backgroundRole());
  send(WM_CAP_SET_PREVIEWRATE, 20);
  send(WM_CAP_SET_PREVIEW, 1);
  // A frame has to arrive before the first grab, or the whole window would still show its
  // background.
  pump(300);
  send(WM_CAP_SET_SCALE, 0);
  QImage picture = widget->grab().toImage();
  EXPECT_NE(picture.pixelColor(20, 20), background);
  EXPECT_EQ(picture.pixelColor(300, 220), background);
  EXPECT_EQ(picture.pixelColor(170, 20), background);
  send(WM_CAP_SET_SCALE, 1);
  picture = widget->grab().toImage();
  EXPECT_NE(picture.pixelColor(300, 220), background);
}

TEST_F(LiveVideo, AFailingDriverReportsOnceAndGivesNoMoreFrames) {
  // The video runs out after half a second, about 7 frames at 15 per second, and the driver then
  // counts as failed.
  connectTo({numberedDriver(15, 0.5)});
  registerCallbacks();
  send(WM_CAP_SET_PREVIEWRATE, 30);
  send(WM_CAP_SET_PREVIEW, 1);
  ASSERT_TRUE(waitFor([] { return !callbackLog().errorIds().empty(); }, 3000));
  EXPECT_EQ(callbackLog().errorIds(), std::vector<int>{IDS_CAP_DRIVER_ERROR});
  const size_t frames = callbackLog().frameCount();
  EXPECT_GE(frames, 2u);
  // Time for a second error report or a late frame, neither of which may come.
  pump(300);
  EXPECT_EQ(callbackLog().frameCount(), frames);
  EXPECT_EQ(callbackLog().errorIds().size(), 1u);
  // The window goes on answering; a new connection brings the video back.
  EXPECT_EQ(send(WM_CAP_GRAB_FRAME_NOSTOP), 0);
  // Preview is still accepted because a failed driver stays connected; it just delivers nothing
  // more.
  EXPECT_NE(send(WM_CAP_SET_PREVIEW, 1), 0);
  EXPECT_NE(send(WM_CAP_DRIVER_CONNECT, WPARAM(driverIndex(numberedDriver(15, 0.5)))), 0);
  EXPECT_NE(send(WM_CAP_SET_PREVIEW, 1), 0);
  // The log was not reset, so only a count above the earlier one proves that the new connection
  // gives frames.
  EXPECT_TRUE(waitFor([&] { return callbackLog().frameCount() > frames; }, 2000));
}

TEST_F(LiveVideo, DisconnectingEndsTheVideo) {
  connectTo({patternDriver(64, 48, 30)});
  registerCallbacks();
  send(WM_CAP_SET_PREVIEW, 1);
  EXPECT_NE(send(WM_CAP_DRIVER_DISCONNECT), 0);
  // Frames counted after this pause would have been delivered without a driver.
  pump(50);
  const size_t frames = callbackLog().frameCount();
  pump(200);
  EXPECT_EQ(callbackLog().frameCount(), frames);
  EXPECT_EQ(send(WM_CAP_SET_PREVIEW, 1), 0);
  CAPDRIVERCAPS caps{};
  EXPECT_EQ(send(WM_CAP_DRIVER_GET_CAPS, sizeof caps, &caps), 0);
  EXPECT_EQ(send(WM_CAP_DRIVER_DISCONNECT), 0);
}

} // namespace

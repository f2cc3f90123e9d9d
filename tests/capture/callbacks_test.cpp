/*
 * Calls the capture callbacks directly, as a capture window would, and checks what reaches the
 * component's events. The callbacks are given no component, so they find the fixture's one through
 * state outside their arguments. An error thrown by a handler does not travel back through the
 * callback: it is queued and shown once the event loop runs. The component is never activated
 * here.
 */
#include "camera_fixture.h"
#include "platform/rtl/errors.h"

#include <QCoreApplication>
#include <thread>

namespace {

const avicap::HWND win = reinterpret_cast<avicap::HWND>(uintptr_t(0x7001));

TEST_F(CameraTest, EachCallbackHandsItsArgumentsToItsEvent) {
  std::vector<std::string> seen;
  QObject *sender = nullptr;
  // Puts the check of the window handle into the text itself, so one comparison of seen covers
  // order, arguments and window.
  const auto note = [&](QObject *s, avicap::HWND w, const std::string &what) {
    sender = s;
    seen.push_back(what + (w == win ? " win" : " other"));
  };
  avicap::VIDEOHDR frame{};
  avicap::WAVEHDR wave{};
  // Compares addresses, so a handler given a copy of the header would be logged as "frame?".
  camera->SetOnFrame([&](QObject *s, avicap::HWND w, avicap::VIDEOHDR *h) {
    note(s, w, h == &frame ? "frame" : "frame?");
  });
  camera->SetOnVideoStream([&](QObject *s, avicap::HWND w, avicap::VIDEOHDR *h) {
    note(s, w, h == &frame ? "video" : "video?");
  });
  camera->SetOnWaveStream([&](QObject *s, avicap::HWND w, avicap::WAVEHDR *h) {
    note(s, w, h == &wave ? "wave" : "wave?");
  });
  camera->SetOnError([&](QObject *s, avicap::HWND w, int id, const char *text) {
    note(s, w, "error " + std::to_string(id) + " " + text);
  });
  camera->SetOnStatus([&](QObject *s, avicap::HWND w, int id, const char *text) {
    note(s, w, "status " + std::to_string(id) + " " + text);
  });
  camera->SetOnControl([&](QObject *s, avicap::HWND w, int state) {
    note(s, w, "control " + std::to_string(state));
  });
  camera->SetOnYield([&](QObject *s, avicap::HWND w) { note(s, w, "yield"); });

  FrameCallback(win, &frame);
  VideoStreamCallback(win, &frame);
  WaveStreamCallback(win, &wave);
  ErrorCallback(win, avicap::IDS_CAP_DRIVER_ERROR, "pilote perdu");
  // The empty text leaves two spaces in the expected line: "status -5 ", then nothing, then "
  // win".
  StatusCallback(win, -5, "");
  EXPECT_EQ(ControlCallback(win, avicap::CONTROLCALLBACK_PREROLL), avicap::TRUE);
  EXPECT_EQ(YieldCallback(win), avicap::TRUE);
  EXPECT_EQ(seen, (std::vector<std::string>{"frame win", "video win", "wave win",
                                            "error 418 pilote perdu win", "status -5  win",
                                            "control 1 win", "yield win"}));
  // note overwrites sender on each call, so this checks the last one, the yield.
  EXPECT_EQ(sender, camera.get());
}

// In Video for Windows a control callback that answers FALSE ends the capture, so TRUE has to be
// the answer when no handler runs.
TEST_F(CameraTest, YieldAndControlAnswerTrueWithoutHandlersAndWhileDesigning) {
  EXPECT_EQ(YieldCallback(win), avicap::TRUE);
  EXPECT_EQ(ControlCallback(win, avicap::CONTROLCALLBACK_CAPTURING), avicap::TRUE);
  int calls = 0;
  camera->SetOnYield([&](QObject *, avicap::HWND) { ++calls; });
  // The handler stays set while designing and is only passed over; clearing the flag below brings
  // it back.
  camera->SetDesigning(true);
  EXPECT_EQ(YieldCallback(win), avicap::TRUE);
  EXPECT_EQ(calls, 0);
  camera->SetDesigning(false);
  YieldCallback(win);
  EXPECT_EQ(calls, 1);
}

TEST_F(CameraTest, AHandlersErrorIsShownOnTheWindowThreadAndTheCaptureGoesOn) {
  camera->SetOnYield(
      [](QObject *, avicap::HWND) { throw rtl::Exception("Erreur du gestionnaire"); });
  // An int carries no message, so the box for it shows the general text "Exception".
  camera->SetOnControl([](QObject *, avicap::HWND, int) { throw 42; });
  EXPECT_EQ(YieldCallback(win), avicap::TRUE);
  // Called from a recording thread of the capture window.
  std::thread recording([] { EXPECT_EQ(ControlCallback(win, 2), avicap::TRUE); });
  // Joined before the checks, so both errors are queued by then, the yield's first, as the
  // expected list requires.
  recording.join();
  EXPECT_TRUE(shown.errors.empty()); // not from inside the capture window's code
  // Runs the queued calls on this thread; until then no error box appears.
  QCoreApplication::processEvents();
  EXPECT_EQ(shown.errors, (std::vector<QString>{"Erreur du gestionnaire", "Exception"}));
  for (QThread *t : shown.errorThreads)
    EXPECT_EQ(t, QThread::currentThread());
}

TEST_F(CameraTest, AnErrorQueuedForAComponentThatWentIsDropped) {
  camera->SetOnYield([](QObject *, avicap::HWND) { throw rtl::Exception("trop tard"); });
  YieldCallback(win);
  // The component goes while its error is still queued, so delivery must not reach for it
  // afterwards.
  camera.reset();
  QCoreApplication::processEvents();
  EXPECT_TRUE(shown.errors.empty());
  EXPECT_EQ(YieldCallback(win), avicap::TRUE); // no component left: nothing called
}

} // namespace

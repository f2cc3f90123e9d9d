/*
 * Runs each AviCaptura wrapper through a table whose rows hold a call and the message number,
 * wParam and lParam it has to send. For each row a fresh hook catches the message and answers it,
 * so no capture window is needed. The wrapper passes if it sent exactly one message with those
 * values and returned the hook's answer unchanged.
 */
#include "capture/avi_captura.h"
#include "capture/camera_callbacks.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace avicap;

namespace {

// Records the one message each operation sends and answers with a value of its own.
struct OneMessage : CaptureHook {
  // setCaptureHook hands back the hook it replaces. Keeping it lets the destructor put it back, so
  // hooks nest and have to be destroyed in the reverse order of their making.
  OneMessage() { previous = setCaptureHook(this); }
  ~OneMessage() override { setCaptureHook(previous); }
  std::optional<LRESULT> message(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) override {
    sent.push_back({w, msg, wParam, lParam});
    // A filled optional counts as the result of the message; an empty one would pass the message
    // on to the capture window class.
    return answer;
  }
  struct Sent {
    HWND window;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Sent> sent;
  // Wider than 16 bits and neither 0 nor 1, so a wrapper that cut the result short (to 0x5678) or
  // returned a plain success flag would fail.
  LRESULT answer = 0x12345678;
  CaptureHook *previous = nullptr;
};

// The hook answers before the handle is used as a window, so it only has to come back unchanged in
// sent.
const HWND window = reinterpret_cast<HWND>(uintptr_t(0x4242));

TEST(AviCaptura, EachOperationSendsItsOneMessageAndHandsBackTheResult) {
  using namespace AviCaptura;
  CAPTUREPARMS parms{};
  CAPDRIVERCAPS caps{};
  const char *name = "film.avi";
  const auto addr = [](const void *p) { return reinterpret_cast<LPARAM>(p); };
  // Functions need their own lambda because a function pointer does not convert implicitly to
  // const void *.
  const auto fn = [](auto f) { return reinterpret_cast<LPARAM>(f); };
  // The call is stored rather than made, so nothing is sent until the loop has a hook in place.
  struct Case {
    std::function<LRESULT()> call;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
  };
  // Message numbers are written out, so a wrong constant in the headers shows up here. Rows with a
  // record expect its size in wParam and its address in lParam. In the last rows 65536 (0x10000)
  // leaves 0, -1 leaves 0xFFFF, which is 65535, and 0x10001 leaves 1.
  const Case cases[] = {
      {[] { return capSetCallbackOnError(window, ErrorCallback); }, 1026, 0, fn(ErrorCallback)},
      {[] { return capSetCallbackOnStatus(window, StatusCallback); }, 1027, 0, fn(StatusCallback)},
      {[] { return capSetCallbackOnYield(window, YieldCallback); }, 1028, 0, fn(YieldCallback)},
      {[] { return capSetCallbackOnFrame(window, FrameCallback); }, 1029, 0, fn(FrameCallback)},
      {[] { return capSetCallbackOnVideoStream(window, VideoStreamCallback); }, 1030, 0,
       fn(VideoStreamCallback)},
      {[] { return capSetCallbackOnWaveStream(window, WaveStreamCallback); }, 1031, 0,
       fn(WaveStreamCallback)},
      {[] { return capSetCallbackOnCapControl(window, ControlCallback); }, 1109, 0,
       fn(ControlCallback)},
      {[] { return capSetCallbackOnFrame(window, nullptr); }, 1029, 0, 0},
      {[] { return capDriverConnect(window, 3); }, 1034, 3, 0},
      {[] { return capDriverDisconnect(window); }, 1035, 0, 0},
      {[&] { return capDriverGetCaps(window, &caps, 44); }, 1038, 44, addr(&caps)},
      {[&] { return capFileSetCaptureFile(window, name); }, 1044, 0, addr(name)},
      {[&] { return capFileSaveDIB(window, name); }, 1049, 0, addr(name)},
      {[] { return capEditCopy(window); }, 1054, 0, 0},
      {[] { return capDlgVideoFormat(window); }, 1065, 0, 0},
      {[] { return capDlgVideoSource(window); }, 1066, 0, 0},
      {[] { return capDlgVideoCompression(window); }, 1070, 0, 0},
      {[] { return capPreview(window, 1); }, 1074, 1, 0},
      {[] { return capPreviewRate(window, 66); }, 1076, 66, 0},
      {[] { return capOverlay(window, 1); }, 1075, 1, 0},
      {[] { return capPreviewScale(window, 0); }, 1077, 0, 0},
      {[] { return capGrabFrameNoStop(window); }, 1085, 0, 0},
      {[] { return capCaptureSequence(window); }, 1086, 0, 0},
      {[] { return capCaptureStop(window); }, 1092, 0, 0},
      {[&] { return capCaptureGetSetup(window, &parms, 96); }, 1089, 96, addr(&parms)},
      {[&] { return capCaptureSetSetup(window, &parms, 96); }, 1088, 96, addr(&parms)},
      // Value arguments keep their low 16 bits, widened without sign.
      {[] { return capDriverConnect(window, 65536); }, 1034, 0, 0},
      {[] { return capPreviewRate(window, -1); }, 1076, 65535, 0},
      {[] { return capPreview(window, 0x10001); }, 1074, 1, 0},
  };
  int row = 0;
  for (const auto &c : cases) {
    // Made anew for each row, so sent holds this row's messages only.
    OneMessage hook;
    EXPECT_EQ(c.call(), hook.answer) << "row " << row;
    // Has to be an ASSERT: the checks below read sent[0], which does not exist if nothing was
    // sent.
    ASSERT_EQ(hook.sent.size(), 1u) << "row " << row;
    EXPECT_EQ(hook.sent[0].window, window) << "row " << row;
    EXPECT_EQ(hook.sent[0].msg, c.msg) << "row " << row;
    EXPECT_EQ(hook.sent[0].wParam, c.wParam) << "row " << row;
    EXPECT_EQ(hook.sent[0].lParam, c.lParam) << "row " << row;
    ++row;
  }
}

} // namespace

// Capture windows by handle: creation, placing, destruction, unknown handles and messages, and
// the call hook.
#include "capture_support.h"

#include <cstring>

using namespace captest;

namespace {

// Checks the window calls themselves: creating, placing, messaging and destroying capture windows
// through handles, and a hook that sees these calls first. Handles are mapped back to Qt widgets
// to compare geometry, visibility and stacking. A handle stops working once its window is
// destroyed, directly or with its parent, so tests clear the window member after that. No driver
// is connected in these tests, as the messages used work without one.
class CaptureWindowTest : public CaptureTest {};

// SendMessageA takes its last argument as an integer, so a record's pointer is passed as one.
LPARAM address(void *record) {
  return reinterpret_cast<LPARAM>(record);
}

TEST_F(CaptureWindowTest, MakesAPlacedChildWithAHandleOfItsOwn) {
  window = capCreateCaptureWindowA("QMRVideo", WS_CHILD | WS_VISIBLE, 10, 20, 260, 180,
                                   windowHandle(parent.get()), 0);
  ASSERT_NE(window, nullptr);
  QWidget *widget = windowWidget(window);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->parentWidget(), parent.get());
  EXPECT_EQ(widget->geometry(), QRect(10, 20, 260, 180));
  EXPECT_EQ(widget->windowTitle(), "QMRVideo");

  HWND other = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 10, 10, windowHandle(parent.get()), 0);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, window);
  EXPECT_TRUE(windowWidget(other)->isHidden()); // no WS_VISIBLE
  // Asking twice for the same widget must give the same handle, not a new one.
  EXPECT_EQ(windowHandle(parent.get()), windowHandle(parent.get()));
  EXPECT_EQ(DestroyWindow(other), TRUE);
}

TEST_F(CaptureWindowTest, AHandleNamingNoWindowReachesNothing) {
  window = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 100, 100, windowHandle(parent.get()), 0);
  CAPTUREPARMS parms{};
  const HWND parentHandle = windowHandle(parent.get());
  const HWND made = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 5, 5, parentHandle, 0);
  // Destroyed at once to get a handle that was valid and no longer is.
  ASSERT_EQ(DestroyWindow(made), TRUE);
  // Four handles that name no capture window: null, one belonging to an ordinary widget, the
  // destroyed one and a made-up number.
  for (HWND none : {HWND(nullptr), parentHandle, made, reinterpret_cast<HWND>(uintptr_t(7))}) {
    EXPECT_EQ(SendMessageA(none, WM_CAP_GET_SEQUENCE_SETUP, sizeof parms, address(&parms)), 0);
    EXPECT_EQ(SetWindowPos(none, HWND_TOP, 0, 0, 1, 1, SWP_SHOWWINDOW), FALSE);
    EXPECT_EQ(DestroyWindow(none), FALSE);
  }
  EXPECT_NE(parent, nullptr); // a parent handle never destroys the parent
  // Handles are not reused.
  const HWND later = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 5, 5, parentHandle, 0);
  EXPECT_NE(later, made);
  DestroyWindow(later);
}

TEST_F(CaptureWindowTest, AMessageTheClassDoesNotKnowYieldsZero) {
  window = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 100, 100, windowHandle(parent.get()), 0);
  CAPTUREPARMS parms{};
  for (UINT unknown : {0u, WM_CAP_START, WM_CAP_START + 1, WM_CAP_START + 69, 0x1234u})
    EXPECT_EQ(SendMessageA(window, unknown, sizeof parms, address(&parms)), 0) << unknown;
  // A known message with the same record succeeds, so the zeros above come from the message
  // numbers and not from the window or the record.
  EXPECT_NE(SendMessageA(window, WM_CAP_GET_SEQUENCE_SETUP, sizeof parms, address(&parms)), 0);
}

TEST_F(CaptureWindowTest, AParentThatIsNoWindowIsRefused) {
  EXPECT_EQ(
      capCreateCaptureWindowA("", WS_CHILD, 0, 0, 5, 5, reinterpret_cast<HWND>(uintptr_t(3)), 0),
      nullptr);
}

TEST_F(CaptureWindowTest, SetWindowPosPlacesAndShows) {
  window = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 100, 100, windowHandle(parent.get()), 0);
  // Created after the capture window, so it starts above it; without a sibling, HWND_TOP would
  // have no visible effect.
  auto *sibling = new QWidget(parent.get());
  QWidget *widget = windowWidget(window);
  EXPECT_EQ(SetWindowPos(window, HWND_TOP, 5, 6, 300, 200, SWP_SHOWWINDOW), TRUE);
  EXPECT_EQ(widget->geometry(), QRect(5, 6, 300, 200));
  EXPECT_FALSE(widget->isHidden());
  // Qt keeps child widgets in stacking order, so the last child is the topmost.
  EXPECT_EQ(parent->children().last(), widget); // on top of its sibling
  sibling->raise();
  // The flags make the zero size and the null position in the order ignored: the window moves but
  // stays 300x200 and below the raised sibling.
  EXPECT_EQ(SetWindowPos(window, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER), TRUE);
  EXPECT_EQ(widget->geometry(), QRect(50, 60, 300, 200));
  EXPECT_EQ(parent->children().last(), sibling);
}

TEST_F(CaptureWindowTest, TheWindowGoesWithItsParent) {
  window = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 100, 100, windowHandle(parent.get()), 0);
  parent.reset();
  CAPTUREPARMS parms{};
  EXPECT_EQ(SendMessageA(window, WM_CAP_GET_SEQUENCE_SETUP, sizeof parms, address(&parms)), 0);
  // The handle is already dead, so destroying it again is refused instead of reaching a deleted
  // widget.
  EXPECT_EQ(DestroyWindow(window), FALSE);
  window = nullptr;
}

TEST_F(CaptureWindowTest, TheHookSeesEveryCallWithItsArgumentsAndMayAnswer) {
  // Has to exist before the window is created, or the creation would be absent from the list of
  // calls.
  RecordingHook hook;
  hook.answers[WM_CAP_SET_SEQUENCE_SETUP] = 0;
  window = capCreateCaptureWindowA("QMRVideo", WS_CHILD | WS_VISIBLE, 0, 0, 260, 180,
                                   windowHandle(parent.get()), 0);
  char name[80], version[100];
  capGetDriverDescriptionA(3, name, sizeof name, version, sizeof version);
  CAPTUREPARMS parms{};
  // 96 is the size of a full CAPTUREPARMS record.
  SendMessageA(window, WM_CAP_GET_SEQUENCE_SETUP, 96, address(&parms));
  parms.wTimeLimit = 30;
  EXPECT_EQ(SendMessageA(window, WM_CAP_SET_SEQUENCE_SETUP, 96, address(&parms)), 0);
  SendMessageA(window, WM_CAP_SET_PREVIEWRATE, 65535, 0);
  SetWindowPos(window, HWND_TOP, 0, 0, 260, 180, SWP_SHOWWINDOW);
  DestroyWindow(window);
  window = nullptr;
  // The calls in the order made. The messages are WM_CAP_START, 1024, plus 65, 64 and 52, and the
  // 64 in the placing line is SWP_SHOWWINDOW. Records appear as the word "address" because pointer
  // values change from run to run.
  const std::vector<std::string> expected = {
      "create QMRVideo " + std::to_string(WS_CHILD | WS_VISIBLE) + " 0,0 260x180 parent set id 0",
      "description 3 80 100",
      "message 1089 96 address",
      "message 1088 96 address",
      "message 1076 65535 0",
      "place 0,0 260x180 64",
      "destroy"};
  EXPECT_EQ(hook.calls, expected);
}

TEST_F(CaptureWindowTest, AnAnswerReplacesTheWindowsOwnHandling) {
  window = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 100, 100, windowHandle(parent.get()), 0);
  CAPTUREPARMS before = parms(), changed = before;
  changed.wTimeLimit = 30;
  {
    // The hook lives only in this block, so that parms() afterwards is answered by the window
    // itself.
    RecordingHook hook;
    hook.answers[WM_CAP_SET_SEQUENCE_SETUP] = 0;
    EXPECT_EQ(send(WM_CAP_SET_SEQUENCE_SETUP, sizeof changed, &changed), 0);
    // Set once the test's window exists; from here a creation is answered with null.
    hook.createAnswer = nullptr;
    EXPECT_EQ(capCreateCaptureWindowA("", WS_CHILD, 0, 0, 5, 5, windowHandle(parent.get()), 0),
              nullptr);
  }
  CAPTUREPARMS after = parms();
  // Byte for byte unchanged, so the time limit of 30 did not get past the hook to the window.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof after), 0);
}

} // namespace

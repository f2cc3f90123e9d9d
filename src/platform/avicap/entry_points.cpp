// The class's entry points: the call hook first, then the window the handle names.
#include "platform/avicap/avicap.h"
#include "platform/avicap/avicap_qt.h"
#include "platform/avicap/capture_window.h"
#include "platform/avicap/drivers.h"
#include "platform/avicap/window_registry.h"

#include <QApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace avicap {

namespace {

// Borrowed, not owned: the hook must outlive its time here.
std::atomic<CaptureHook *> hook{nullptr};

void copyCut(char *buffer, int size, const std::string &text) {
  if (!buffer || size <= 0) return;
  // Leaves room for the terminator: "camera" in a 5-byte buffer becomes "came".
  const size_t length = std::min(text.size(), size_t(size) - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// The capture window `handle` names, when the caller may reach it from this thread.
CaptureWindow *reachable(HWND handle) {
  CaptureWindow *window = registry::captureWindow(handle);
  // Widgets may be used just on their own thread, so elsewhere the handle counts as unknown and
  // the entry points return 0 or FALSE.
  if (!window || window->thread() != QThread::currentThread()) return nullptr;
  return window;
}

} // namespace

CaptureHook *setCaptureHook(CaptureHook *newHook) {
  // Returns the previous hook, so the caller can put it back.
  return hook.exchange(newHook);
}

HWND capCreateCaptureWindowA(const char *title, DWORD style, int x, int y, int width, int height,
                             HWND parent, int id) {
  // Loaded once, so the test and the call use the same hook even if it is swapped meanwhile. An
  // empty answer falls through to the real window.
  if (CaptureHook *h = hook.load())
    if (auto answer = h->createWindow(title, style, x, y, width, height, parent, id))
      return *answer;
  // Qt widgets need an application object and must be created on its thread.
  if (!qApp || QThread::currentThread() != qApp->thread()) return nullptr;
  QWidget *parentWidget = nullptr;
  if (parent) {
    parentWidget = windowWidget(parent);
    // An unknown parent fails the call instead of giving a top-level window.
    if (!parentWidget) return nullptr;
  }
  // The window lives until DestroyWindow() or until its Qt parent deletes it.
  auto *window = new CaptureWindow(QString::fromLocal8Bit(title ? title : ""), parentWidget);
  window->setGeometry(x, y, std::max(0, width), std::max(0, height));
  window->setVisible((style & WS_VISIBLE) != 0);
  return window->handle();
}

BOOL capGetDriverDescriptionA(UINT index, char *name, int nameSize, char *version,
                              int versionSize) {
  if (CaptureHook *h = hook.load())
    if (auto answer = h->driverDescription(index, name, nameSize, version, versionSize))
      return *answer;
  // Buffers stay untouched when no driver has this index.
  const std::optional<DriverInfo> driver = driverAt(index);
  if (!driver) return FALSE;
  copyCut(name, nameSize, driver->name);
  copyCut(version, versionSize, driver->version);
  return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (CaptureHook *h = hook.load())
    if (auto answer = h->message(window, message, wParam, lParam)) return *answer;
  CaptureWindow *capture = reachable(window);
  return capture ? capture->message(message, wParam, lParam) : 0;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (CaptureHook *h = hook.load())
    if (auto answer = h->setWindowPos(window, insertAfter, x, y, width, height, flags))
      return *answer;
  CaptureWindow *capture = reachable(window);
  if (!capture) return FALSE;
  // Move, resize and raise happen unless their flag forbids them; show and hide need theirs set.
  if (!(flags & SWP_NOMOVE)) capture->move(x, y);
  if (!(flags & SWP_NOSIZE)) capture->resize(std::max(0, width), std::max(0, height));
  // Of the stacking requests, just HWND_TOP has an effect.
  if (!(flags & SWP_NOZORDER) && insertAfter == HWND_TOP) capture->raise();
  if (flags & SWP_SHOWWINDOW) capture->show();
  if (flags & SWP_HIDEWINDOW) capture->hide();
  return TRUE;
}

BOOL DestroyWindow(HWND window) {
  if (CaptureHook *h = hook.load())
    if (auto answer = h->destroyWindow(window)) return *answer;
  CaptureWindow *capture = reachable(window);
  if (!capture) return FALSE;
  // May delete the window at once or after a running capture message, so the pointer must not be
  // used again.
  capture->destroy();
  return TRUE;
}

} // namespace avicap

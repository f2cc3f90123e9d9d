/*
 * Hands out heap-allocated tokens that remember their window, counts those still open, and reports
 * the screen's depth.
 */
#include "platform/gdi/device_context.h"

#include "platform/gdi/dib.h"

#include <QGuiApplication>
#include <QScreen>

namespace gdi {

struct DeviceContext {
  void *window;
};

namespace {
int openContexts = 0;
}

HDC GetDC(void *window) {
  ++openContexts;
  return new DeviceContext{window};
}

int ReleaseDC(void *window, HDC dc) {
  // A mismatched window leaves both the token and the count untouched.
  if (!dc || dc->window != window) return 0;
  delete dc;
  --openContexts;
  return 1;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!dc) return 0;
  if (index == PLANES) return 1;
  if (index != BITSPIXEL) return 0;
  // primaryScreen is asked only when a GUI application exists; otherwise the depth falls back to
  // 32.
  const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
  const int depth = screen ? screen->depth() : 0;
  return depth > 0 ? depth : 32;
}

int openDeviceContexts() {
  return openContexts;
}

} // namespace gdi

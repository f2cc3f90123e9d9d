#pragma once
// The handles of live windows: capture windows, and the widgets named as their parents.
#include "platform/avicap/avicap.h"

class QWidget;

namespace avicap {

class CaptureWindow;

namespace registry {

// A new handle for a capture window, never given before.
HWND addCaptureWindow(CaptureWindow *window);
void remove(HWND handle);

// Null for a handle that names no live capture window.
CaptureWindow *captureWindow(HWND handle);

} // namespace registry
} // namespace avicap

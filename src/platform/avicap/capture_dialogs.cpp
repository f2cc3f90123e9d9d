/*
 * Keeps the dialogs in use in one plain pointer, where null stands for the Qt dialogs.
 */
#include "platform/avicap/capture_dialogs.h"

#include "platform/avicap/qt_capture_dialogs.h"

namespace avicap {

namespace {

CaptureDialogs *installed = nullptr;

} // namespace

CaptureDialogs *setCaptureDialogs(CaptureDialogs *dialogs) {
  CaptureDialogs *previous = installed;
  installed = dialogs;
  return previous;
}

CaptureDialogs &captureDialogs() {
  // Built at the first call, even when other dialogs are installed.
  static QtCaptureDialogs qtDialogs;
  return installed ? *installed : qtDialogs;
}

} // namespace avicap

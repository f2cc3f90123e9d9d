#include "capture/camera_callbacks.h"

#include "capture/camera.h"

#include <exception>

using avicap::HWND;
using avicap::LRESULT;

namespace {

// Calls the handler that `get` reads from the current component, unless the component is
// being designed or has none. An error from the handler is shown on the window thread and
// never reaches the capture window.
template <class Get, class Call> void deliver(Get get, Call call) {
  TCamera *camera = CamaraActual;
  if (!camera || camera->Designing()) return;
  const auto handler = (camera->*get)();
  if (!handler) return;
  try {
    call(handler, camera);
  } catch (const std::exception &e) {
    camera->ReportHandlerError(QString::fromUtf8(e.what()));
  } catch (...) {
    camera->ReportHandlerError(QStringLiteral("Exception"));
  }
}

} // namespace

LRESULT FrameCallback(HWND window, avicap::VIDEOHDR *lpVHdr) {
  deliver(&TCamera::OnFrame, [&](const auto &h, TCamera *c) { h(c, window, lpVHdr); });
  return avicap::TRUE;
}

LRESULT VideoStreamCallback(HWND window, avicap::VIDEOHDR *lpVHdr) {
  deliver(&TCamera::OnVideoStream, [&](const auto &h, TCamera *c) { h(c, window, lpVHdr); });
  return avicap::TRUE;
}

LRESULT WaveStreamCallback(HWND window, avicap::WAVEHDR *lpWHdr) {
  deliver(&TCamera::OnWaveStream, [&](const auto &h, TCamera *c) { h(c, window, lpWHdr); });
  return avicap::TRUE;
}

LRESULT ErrorCallback(HWND window, int id, const char *lpsz) {
  deliver(&TCamera::OnError, [&](const auto &h, TCamera *c) { h(c, window, id, lpsz); });
  return avicap::TRUE;
}

LRESULT StatusCallback(HWND window, int id, const char *lpsz) {
  deliver(&TCamera::OnStatus, [&](const auto &h, TCamera *c) { h(c, window, id, lpsz); });
  return avicap::TRUE;
}

LRESULT ControlCallback(HWND window, int nState) {
  deliver(&TCamera::OnControl, [&](const auto &h, TCamera *c) { h(c, window, nState); });
  return avicap::TRUE;
}

LRESULT YieldCallback(HWND window) {
  deliver(&TCamera::OnYield, [&](const auto &h, TCamera *c) { h(c, window); });
  return avicap::TRUE;
}

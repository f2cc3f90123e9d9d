// Live video by preview or overlay, and the registration of the seven callbacks.
#include "capture/avi_captura.h"
#include "capture/camera.h"
#include "capture/camera_callbacks.h"

#include <algorithm>

using namespace AviCaptura;

void TCamera::MostrarVideo() {
  if (FOverlay)
    ModoOverlay();
  else
    ModoPreview();
}

// Registers the callbacks before preview starts, so the first previewed frames already reach the
// events. The rate is sent as an interval in milliseconds: 15 frames per second gives 1000 / 15 =
// 66, and 0 counts as 1 and gives 1000.
void TCamera::ModoPreview() {
  if (!VentanaCaptura) return;
  ActivarCallbacks();
  // A rate below 1 counts as 1 frame per second.
  capPreviewRate(VentanaCaptura, 1000 / std::max(1, FFramesPreview));
  capPreview(VentanaCaptura, 1);
}

// Overlay runs without the callbacks, so OnFrame and the other events stay silent until
// ModoPreview registers them again.
void TCamera::ModoOverlay() {
  if (!VentanaCaptura) return;
  capOverlay(VentanaCaptura, 1);
  DesactivarCallbacks();
}

// Does not test the window itself; ModoPreview does so before calling. A callback added here needs
// its matching null in DesactivarCallbacks.
void TCamera::ActivarCallbacks() {
  capSetCallbackOnYield(VentanaCaptura, YieldCallback);
  capSetCallbackOnVideoStream(VentanaCaptura, VideoStreamCallback);
  capSetCallbackOnFrame(VentanaCaptura, FrameCallback);
  capSetCallbackOnError(VentanaCaptura, ErrorCallback);
  capSetCallbackOnStatus(VentanaCaptura, StatusCallback);
  capSetCallbackOnWaveStream(VentanaCaptura, WaveStreamCallback);
  capSetCallbackOnCapControl(VentanaCaptura, ControlCallback);
}

void TCamera::DesactivarCallbacks() {
  capSetCallbackOnFrame(VentanaCaptura, nullptr);
  capSetCallbackOnYield(VentanaCaptura, nullptr);
  capSetCallbackOnVideoStream(VentanaCaptura, nullptr);
  capSetCallbackOnError(VentanaCaptura, nullptr);
  capSetCallbackOnStatus(VentanaCaptura, nullptr);
  capSetCallbackOnWaveStream(VentanaCaptura, nullptr);
  capSetCallbackOnCapControl(VentanaCaptura, nullptr);
}

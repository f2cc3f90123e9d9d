// The property setters and the capture-parameters update.
#include "capture/avi_captura.h"
#include "capture/camera.h"

#include <algorithm>

using namespace AviCaptura;

namespace {

constexpr int parmsSize = sizeof(CAPTUREPARMS);

avicap::BOOL boolField(bool b) {
  // True becomes -1, all bits set; any nonzero value reads as true in a BOOL.
  return b ? -1 : 0;
}

} // namespace

// Reads the whole structure, lets change edit it and writes it back, so the abort keys from
// ConectarDriver and the other setters' fields survive. Without a window nothing is sent: the
// setter has already stored its value, and Activar sends it later.
template <class F> void TCamera::updateCaptureParms(F change) {
  if (!VentanaCaptura) return;
  CAPTUREPARMS parms{};
  if (capCaptureGetSetup(VentanaCaptura, &parms, parmsSize) == 0) return;
  change(parms);
  capCaptureSetSetup(VentanaCaptura, &parms, parmsSize);
}

void TCamera::SetActif(bool value) {
  FActif = value;
  if (!value) {
    Desactivar();
    return;
  }
  // A capture window left from an earlier activation that failed goes first.
  if (VentanaCaptura) {
    Desactivar();
    // Desactivar has just cleared FActif, so the requested state is set again.
    FActif = true;
  }
  Activar();
}

void TCamera::SetOverlay(bool value) {
  FOverlay = value;
  MostrarVideo();
}

void TCamera::SetStrechView(bool value) {
  FStrechView = value;
  if (VentanaCaptura) capPreviewScale(VentanaCaptura, value ? 1 : 0);
}

void TCamera::SetFramesCaptura(int value) {
  FFramesCaptura = value;
  // A rate below 1 counts as 1 frame per second.
  const int rate = std::max(1, value);
  // The driver takes a time per frame, not a rate: 15 frames per second gives 1000000 / 15 = 66666
  // microseconds, and 0 gives 1000000.
  updateCaptureParms(
      [rate](CAPTUREPARMS &p) { p.dwRequestMicroSecPerFrame = avicap::DWORD(1000000 / rate); });
}

void TCamera::SetHiloAparte(bool value) {
  FHiloAparte = value;
  updateCaptureParms([value](CAPTUREPARMS &p) { p.fYield = boolField(value); });
}

void TCamera::SetTiempoActivado(bool value) {
  FTiempoActivado = value;
  updateCaptureParms([value](CAPTUREPARMS &p) { p.fLimitEnabled = boolField(value); });
}

void TCamera::SetSecondes(int value) {
  FSecondes = value;
  updateCaptureParms([value](CAPTUREPARMS &p) { p.wTimeLimit = avicap::UINT(value); });
}

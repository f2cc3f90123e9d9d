// Activation and deactivation: the capture window and its driver connection.
#include "capture/avi_captura.h"
#include "capture/camera.h"
#include "platform/avicap/avicap_qt.h"
#include "platform/rtl/errors.h"

using namespace AviCaptura;

// The window comes first because the setters reach the driver only through VentanaCaptura. Each
// one stores its own value again and sends it to the new window. Live video starts last, with
// scaling and capture parameters already sent.
void TCamera::Activar() {
  if (!AbrirVentana()) throw rtl::Exception("Ah merde ! Pas de connection !");
  SetStrechView(FStrechView);
  SetFramesCaptura(FFramesCaptura);
  SetHiloAparte(FHiloAparte);
  SetTiempoActivado(FTiempoActivado);
  SetSecondes(FSecondes);
  MostrarVideo();
}

bool TCamera::AbrirVentana() {
  TCamera *camera = CamaraActual ? CamaraActual : this;
  VentanaCaptura =
      capCreateCaptureWindowA("QMRVideo", avicap::WS_CHILD | avicap::WS_VISIBLE, 0, 0,
                              camera->Width(), camera->Height(), avicap::windowHandle(camera), 0);
  if (!VentanaCaptura) return false;
  // A false result destroys the new window here. An exception passes through with VentanaCaptura
  // still set, and the next SetActif(true) removes that window.
  if (!ConectarDriver(FlmageDevice)) {
    CerrarVentana();
    return false;
  }
  char name[80] = {};
  char version[100] = {};
  if (capGetDriverDescriptionA(avicap::UINT(FlmageDevice), name, sizeof name, version,
                               sizeof version)) {
    name[sizeof name - 1] = '\0';
    NombreDriver = QString::fromLocal8Bit(name);
  }
  return true;
}

bool TCamera::ConectarDriver(int index) {
  if (capDriverConnect(VentanaCaptura, index) == 0)
    throw rtl::Exception("Putain ! Il est encore planté ce bordel !");
  CAPTUREPARMS parms{};
  // A driver whose parameters cannot be read still counts as connected; false means they were read
  // but could not be written back.
  if (capCaptureGetSetup(VentanaCaptura, &parms, sizeof parms) == 0) return true;
  parms.vKeyAbort = avicap::VK_ESCAPE;
  parms.fAbortLeftMouse = avicap::FALSE;
  parms.fAbortRightMouse = avicap::FALSE;
  parms.fMCIControl = avicap::FALSE;
  return capCaptureSetSetup(VentanaCaptura, &parms, sizeof parms) != 0;
}

// Disconnects the driver while the window still exists to receive the message. The handle is
// cleared last, so a second call returns at once.
void TCamera::CerrarVentana() {
  if (!VentanaCaptura) return;
  capSetCallbackOnStatus(VentanaCaptura, nullptr);
  capDriverDisconnect(VentanaCaptura);
  avicap::DestroyWindow(VentanaCaptura);
  VentanaCaptura = nullptr;
}

void TCamera::Desactivar() {
  if (!FOverlay) DesactivarCallbacks();
  CerrarVentana();
  FActif = false;
}

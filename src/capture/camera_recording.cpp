// Stills, recording and the driver's dialogs.
#include "capture/avi_captura.h"
#include "capture/camera.h"
#include "platform/rtl/errors.h"

#include <QFile>
#include <cstring>

using namespace AviCaptura;

bool TCamera::nameBuffer(const QString &name, char (&buffer)[256]) {
  const QByteArray bytes = QFile::encodeName(name);
  // The limit counts encoded bytes, not characters, and leaves room for the terminator: 255 bytes
  // fit, 256 are refused. On refusal the buffer is left unwritten, so callers must stop on false.
  if (bytes.size() >= qsizetype(sizeof buffer)) {
    if (messages_)
      messages_->showMessage(
          QStringLiteral("Nom de fichier trop long (255 caractères au plus) : rien n'est "
                         "enregistré.\n") +
          name);
    return false;
  }
  std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
  buffer[bytes.size()] = '\0';
  return true;
}

void TCamera::CapturarImagen() {
  if (!VentanaCaptura) return;
  char name[256];
  // The name is checked before the grab, so a refused name leaves the live picture undisturbed.
  if (!nameBuffer(FFichierImage, name)) return;
  // The grab fills the capture window's frame buffer, which the save then writes out; in the other
  // order an older frame would be saved.
  capGrabFrameNoStop(VentanaCaptura);
  capFileSaveDIB(VentanaCaptura, name);
}

void TCamera::CapturarPortapapeles() {
  if (!VentanaCaptura) return;
  capGrabFrameNoStop(VentanaCaptura);
  capEditCopy(VentanaCaptura);
}

void TCamera::IniciarGrabacion() {
  if (!VentanaCaptura) return;
  char name[256];
  if (!nameBuffer(FFichierVideo, name)) return;
  // Recording runs in preview even when FOverlay is set, because ModoPreview registers the
  // callbacks that ModoOverlay removes. FOverlay itself is not changed.
  ModoPreview();
  if (capFileSetCaptureFile(VentanaCaptura, name) == 0) {
    // The capture window keeps its previous file: recording now would overwrite it.
    if (messages_) messages_->showMessage(NombreDriver + ": Error en capFileSetCaptureFile");
    return;
  }
  capCaptureSequence(VentanaCaptura);
}

void TCamera::DetenerGrabacion() {
  if (VentanaCaptura) capCaptureStop(VentanaCaptura);
}

void TCamera::DialogoFormato() {
  if (!VentanaCaptura) return;
  // The window test above must come first: without a window TieneDialogoFormato answers true.
  if (!TieneDialogoFormato()) throw rtl::Exception("Pas bon format !");
  capDlgVideoFormat(VentanaCaptura);
}

void TCamera::DialogoFuente() {
  if (!VentanaCaptura) return;
  if (!TieneDialogoFuente()) throw rtl::Exception("Pas bon !");
  capDlgVideoSource(VentanaCaptura);
}

void TCamera::DialogoCompresion() {
  if (VentanaCaptura) capDlgVideoCompression(VentanaCaptura);
}

namespace {

// The driver's capabilities; all zero when the query fails.
CAPDRIVERCAPS driverCaps() {
  CAPDRIVERCAPS caps{};
  // Clears whatever a failed query may have left behind, so failure reads as a driver without
  // dialogs and the dialog methods throw.
  if (capDriverGetCaps(VentanaCaptura, &caps, sizeof caps) == 0) caps = CAPDRIVERCAPS{};
  return caps;
}

} // namespace

bool TCamera::TieneDialogoFormato() {
  if (!VentanaCaptura) return true;
  return driverCaps().fHasDlgVideoFormat != 0;
}

bool TCamera::TieneDialogoFuente() {
  if (!VentanaCaptura) return true;
  return driverCaps().fHasDlgVideoSource != 0;
}

/*
 * Builds and tears down the capture component, fits the capture window to it at each paint and
 * carries handler errors to the window thread. The two globals are shared with the window
 * operations and the callbacks: the constructor stores the new component in CamaraActual, where
 * the callbacks look for it. No window exists until SetActif(true) is called.
 */
#include "capture/camera.h"

#include "capture/avi_captura.h"

#include <QMetaObject>
#include <QtGlobal>

using namespace AviCaptura;

avicap::HWND VentanaCaptura = nullptr;
TCamera *CamaraActual = nullptr;

TCamera::TCamera(QWidget *owner) : forms::TCustomPanel(owner) {
  resize(260, 180);
  CamaraActual = this;
  VentanaCaptura = nullptr;
  NombreDriver = QStringLiteral("No hay driver");
  FFichierVideo = QStringLiteral("Video.avi");
  FFichierImage = QStringLiteral("Imagen.bmp");
  FActif = false;
  FOverlay = false;
  FFramesPreview = 15;
  FFramesCaptura = 15;
  FHiloAparte = true;
  FStrechView = true;
  FTiempoActivado = false;
  FSecondes = 0;
  FlmageDevice = 0;
}

TCamera::~TCamera() {
  try {
    if (FActif) Desactivar();
  } catch (...) {
    // A destructor lets nothing out; the capture window goes with its parent anyway.
  }
  if (CamaraActual == this) CamaraActual = nullptr;
}

void TCamera::Paint() {
  forms::TCustomPanel::Paint();
  if (VentanaCaptura)
    avicap::SetWindowPos(VentanaCaptura, avicap::HWND_TOP, 0, 0, Width(), Height(),
                         avicap::SWP_SHOWWINDOW);
}

void TCamera::ReportHandlerError(const QString &text) {
  // Queued, so a recording thread does not wait for the dialog; Qt drops the call if the component
  // is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this, text] {
        if (messages_)
          messages_->showError(text);
        else
          qWarning("%s", qPrintable(text));
      },
      Qt::QueuedConnection);
}

#pragma once
// The capture component: a panel that owns at most one capture window, connects it to the
// capture driver chosen by index, shows live video by preview or overlay, records films,
// grabs stills and passes the capture window's notifications on as its events.
#include "capture/camera_events.h"
#include "capture/camera_messages.h"
#include "platform/avicap/avicap.h"
#include "platform/forms/custom_panel.h"

#include <QString>
#include <mutex>

class TCamera;

// The capture window, 0 when there is none; and the component created last. One of each for
// the whole program, which holds one component.
extern avicap::HWND VentanaCaptura;
extern TCamera *CamaraActual;

class TCamera : public forms::TCustomPanel {
  Q_OBJECT
  Q_PROPERTY(bool Actif READ Actif WRITE SetActif)
  Q_PROPERTY(QString FichierVideo READ FichierVideo WRITE SetFichierVideo)
  Q_PROPERTY(QString FichierImage READ FichierImage WRITE SetFichierImage)
  Q_PROPERTY(bool Overlay READ Overlay WRITE SetOverlay)
  Q_PROPERTY(int FramesPreview READ FramesPreview WRITE SetFramesPreview)
  Q_PROPERTY(int FramesCaptura READ FramesCaptura WRITE SetFramesCaptura)
  Q_PROPERTY(bool HiloAparte READ HiloAparte WRITE SetHiloAparte)
  Q_PROPERTY(bool StrechView READ StrechView WRITE SetStrechView)
  Q_PROPERTY(bool TiempoActivado READ TiempoActivado WRITE SetTiempoActivado)
  Q_PROPERTY(int Secondes READ Secondes WRITE SetSecondes)
  Q_PROPERTY(int lmageDevice READ lmageDevice WRITE SetlmageDevice)
  Q_PROPERTY(forms::TCustomPanel::TAlign Align READ Align WRITE SetAlign)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(TOnFrameVideoEvent OnFrame READ OnFrame WRITE SetOnFrame)
  Q_PROPERTY(TOnFrameVideoEvent OnVideoStream READ OnVideoStream WRITE SetOnVideoStream)
  Q_PROPERTY(TOnWaveStreamEvent OnWaveStream READ OnWaveStream WRITE SetOnWaveStream)
  Q_PROPERTY(TOnStatusErrorEvent OnError READ OnError WRITE SetOnError)
  Q_PROPERTY(TOnStatusErrorEvent OnStatus READ OnStatus WRITE SetOnStatus)
  Q_PROPERTY(TOnControlEvent OnControl READ OnControl WRITE SetOnControl)
  Q_PROPERTY(TOnYieldEvent OnYield READ OnYield WRITE SetOnYield)
  Q_PROPERTY(forms::TNotifyEvent Onclick READ OnClick WRITE SetOnClick)
  Q_PROPERTY(forms::TNotifyEvent OnDblClick READ OnDblClick WRITE SetOnDblClick)
  Q_PROPERTY(forms::TMouseEvent OnMouseDown READ OnMouseDown WRITE SetOnMouseDown)
  Q_PROPERTY(forms::TMouseMoveEvent OnMouseMove READ OnMouseMove WRITE SetOnMouseMove)
  Q_PROPERTY(forms::TMouseEvent OnMouseUp READ OnMouseUp WRITE SetOnMouseUp)
  Q_PROPERTY(forms::TNotifyEvent OnResize READ OnResize WRITE SetOnResize)

public:
  // 260 x 180, child of the owner; becomes CamaraActual. Sends nothing.
  explicit TCamera(QWidget *owner);
  ~TCamera() override;

  // The base panel's painting, then the capture window over the whole component.
  void Paint() override;

  // Where the plain message dialog and the error box are (not owned; none shows nothing).
  void SetMessages(CameraMessages *messages) { messages_ = messages; }

  bool Actif() const { return FActif; }
  const QString &FichierVideo() const { return FFichierVideo; }
  const QString &FichierImage() const { return FFichierImage; }
  bool Overlay() const { return FOverlay; }
  int FramesPreview() const { return FFramesPreview; }
  int FramesCaptura() const { return FFramesCaptura; }
  bool HiloAparte() const { return FHiloAparte; }
  bool StrechView() const { return FStrechView; }
  bool TiempoActivado() const { return FTiempoActivado; }
  int Secondes() const { return FSecondes; }
  int lmageDevice() const { return FlmageDevice; }
  // Name of the capture driver read at the last activation that could read it.
  const QString &DriverName() const { return NombreDriver; }

  void SetActif(bool value);
  void SetFichierVideo(const QString &value) { FFichierVideo = value; }
  void SetFichierImage(const QString &value) { FFichierImage = value; }
  void SetOverlay(bool value);
  void SetFramesPreview(int value) { FFramesPreview = value; }
  void SetFramesCaptura(int value);
  void SetHiloAparte(bool value);
  void SetStrechView(bool value);
  void SetTiempoActivado(bool value);
  void SetSecondes(int value);
  void SetlmageDevice(int value) { FlmageDevice = value; }

  // Activation and the capture window.
  void Activar();
  void Desactivar();
  bool AbrirVentana();
  bool ConectarDriver(int index);
  void CerrarVentana();

  // Live video.
  void MostrarVideo();
  void ModoPreview();
  void ModoOverlay();
  void ActivarCallbacks();
  void DesactivarCallbacks();

  // Stills, recording and the driver's dialogs.
  void CapturarImagen();
  void CapturarPortapapeles();
  void IniciarGrabacion();
  void DetenerGrabacion();
  void DialogoFormato();
  void DialogoFuente();
  void DialogoCompresion();
  bool TieneDialogoFormato();
  bool TieneDialogoFuente();

  // Events; a handler may be called on the capture window's recording thread.
  TOnFrameVideoEvent OnFrame() const { return readEvent(FOnFrame); }
  TOnFrameVideoEvent OnVideoStream() const { return readEvent(FOnVideoStream); }
  TOnWaveStreamEvent OnWaveStream() const { return readEvent(FOnWaveStream); }
  TOnStatusErrorEvent OnError() const { return readEvent(FOnError); }
  TOnStatusErrorEvent OnStatus() const { return readEvent(FOnStatus); }
  TOnControlEvent OnControl() const { return readEvent(FOnControl); }
  TOnYieldEvent OnYield() const { return readEvent(FOnYield); }
  void SetOnFrame(const TOnFrameVideoEvent &e) { writeEvent(FOnFrame, e); }
  void SetOnVideoStream(const TOnFrameVideoEvent &e) { writeEvent(FOnVideoStream, e); }
  void SetOnWaveStream(const TOnWaveStreamEvent &e) { writeEvent(FOnWaveStream, e); }
  void SetOnError(const TOnStatusErrorEvent &e) { writeEvent(FOnError, e); }
  void SetOnStatus(const TOnStatusErrorEvent &e) { writeEvent(FOnStatus, e); }
  void SetOnControl(const TOnControlEvent &e) { writeEvent(FOnControl, e); }
  void SetOnYield(const TOnYieldEvent &e) { writeEvent(FOnYield, e); }

  // Shows, on the window thread, the text of an error that left an event handler.
  void ReportHandlerError(const QString &text);

private:
  // One field of the capture parameters written, when they can be read.
  template <class F> void updateCaptureParms(F change);
  // The name handed to the capture window, or none when it does not fit its 256-byte buffer
  // (the user is told so).
  bool nameBuffer(const QString &name, char (&buffer)[256]);

  template <class E> E readEvent(const E &field) const {
    std::lock_guard lock(eventsMutex_);
    return field;
  }
  template <class E> void writeEvent(E &field, const E &value) {
    std::lock_guard lock(eventsMutex_);
    field = value;
  }

  QString NombreDriver;
  QString FFichierVideo;
  QString FFichierImage;
  bool FActif = false;
  bool FOverlay = false;
  int FFramesPreview = 0;
  int FFramesCaptura = 0;
  bool FHiloAparte = false;
  bool FStrechView = false;
  bool FTiempoActivado = false;
  int FSecondes = 0;
  int FlmageDevice = 0;
  TOnFrameVideoEvent FOnFrame;
  TOnFrameVideoEvent FOnVideoStream;
  TOnWaveStreamEvent FOnWaveStream;
  TOnStatusErrorEvent FOnError;
  TOnStatusErrorEvent FOnStatus;
  TOnControlEvent FOnControl;
  TOnYieldEvent FOnYield;

  mutable std::mutex eventsMutex_;
  CameraMessages *messages_ = nullptr;
};

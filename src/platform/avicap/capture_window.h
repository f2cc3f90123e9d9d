#pragma once
// A capture window: a widget showing a driver's live video, handling the capture messages.
#include "platform/avicap/avicap.h"
#include "platform/avicap/callbacks.h"
#include "platform/avicap/compressors.h"
#include "platform/avicap/drivers.h"
#include "platform/avicap/frame.h"
#include "platform/avicap/recording.h"
#include "platform/avicap/video_format.h"

#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

namespace avicap {

class LiveReader;

// The capture parameters a new capture window starts with.
CAPTUREPARMS defaultCaptureParms();

class CaptureWindow : public QWidget {
  Q_OBJECT
public:
  CaptureWindow(const QString &title, QWidget *parent);
  ~CaptureWindow() override;

  HWND handle() const { return handle_; }
  LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);

  // Ends the window; deferred while a recording waited for on this window runs its loop.
  void destroy();

  // The abort key or mouse button of the recording under way was pressed.
  void abortRequested();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  // Driver and live video.
  bool connectDriver(unsigned index);
  void disconnectDriver();
  bool openReader(const VideoFormat &format);
  void driverFailed(unsigned generation, const std::string &text);
  bool setPreview(bool on);
  bool setOverlay(bool on);
  void setPreviewRate(unsigned milliseconds);
  void showLatest();
  void sendFrame(const Frame &frame, DWORD milliseconds);
  bool getCaps(CAPDRIVERCAPS *caps, size_t size) const;

  // Recording, stills and dialogs.
  bool setCaptureFile(const char *name);
  bool startSequence();
  bool stopSequence();
  void sequenceEnded();
  bool grabFrame();
  bool saveDib(const char *name) const;
  bool copyToClipboard() const;
  bool formatDialog();
  bool sourceDialog();
  bool compressionDialog();

  HWND handle_ = nullptr;
  CAPTUREPARMS parms_;
  std::shared_ptr<CallbackSlots> callbacks_ = std::make_shared<CallbackSlots>();

  std::optional<DriverInfo> driver_;
  unsigned driverIndex_ = 0;
  VideoFormat format_;
  std::shared_ptr<LiveReader> reader_;
  unsigned generation_ = 0; // of the reader, so a late failure of an old one is ignored
  bool failed_ = false;

  bool preview_ = false;
  bool overlay_ = false;
  bool scale_ = false;
  QTimer previewTimer_;
  Clock::time_point liveStart_;
  std::shared_ptr<const Frame> shown_;
  QImage shownImage_;

  std::shared_ptr<const Frame> frameBuffer_; // the grabbed still
  std::string captureFile_;
  Compression compression_;
  std::unique_ptr<Recording> recording_;
  RecordingResult lastResult_; // of the latest recording that ended
  unsigned recordingNumber_ = 0;
  std::unique_ptr<QObject> abortFilter_;
  QEventLoop *sequenceLoop_ = nullptr; // while WM_CAP_SEQUENCE waits for the end
  bool destroyPending_ = false;
};

} // namespace avicap

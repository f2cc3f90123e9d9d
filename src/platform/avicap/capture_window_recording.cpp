// The capture window's recording, stills and driver dialogs.
#include "platform/avicap/bmp_file.h"
#include "platform/avicap/capture_dialogs.h"
#include "platform/avicap/capture_window.h"
#include "platform/avicap/frame_source.h"
#include "platform/avicap/live_reader.h"
#include "platform/avicap/recording.h"
#include "platform/avicap/v4l2_device.h"
#include "platform/avicap/window_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace avicap {

namespace {

// The longest grabFrame() blocks its caller while waiting for a first picture.
constexpr auto GrabWait = std::chrono::seconds(2);

// The Qt key of a virtual-key code; 0 for none.
int qtKey(UINT virtualKey) {
  // Just the low byte counts, so 0x801B is still Escape.
  const UINT key = virtualKey & 0xFF;
  if (key == VK_ESCAPE) return Qt::Key_Escape;
  if (key == VK_SPACE) return Qt::Key_Space;
  if (key == VK_RETURN) return Qt::Key_Return;
  // Qt numbers digits and capital letters by their ASCII codes, as virtual keys do.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return int(key);
  // The function keys are consecutive in both sets: 0x7B is 11 past F1, so it gives F12.
  if (key >= 0x70 && key <= 0x87) return Qt::Key_F1 + int(key - 0x70);
  return 0;
}

// Watches the whole program for the recording's abort key and mouse buttons.
class AbortFilter : public QObject {
public:
  // Copies the settings, so parameters changed during a recording do not alter its abort keys.
  AbortFilter(CaptureWindow *window, const CAPTUREPARMS &parms)
      : window_(window), key_(qtKey(parms.vKeyAbort)), left_(parms.fAbortLeftMouse != 0),
        right_(parms.fAbortRightMouse != 0) {
    // On the application object the filter sees events for other widgets too. Qt removes it when
    // the filter is destroyed.
    qApp->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::KeyPress) {
      auto *key = static_cast<QKeyEvent *>(event);
      // A key_ of 0 means no abort key; repeats from a held key are ignored.
      if (key_ && key->key() == key_ && !key->isAutoRepeat()) window_->abortRequested();
    } else if (event->type() == QEvent::MouseButtonPress) {
      const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
      if ((button == Qt::LeftButton && left_) || (button == Qt::RightButton && right_))
        window_->abortRequested();
    }
    // The event still goes on to its target.
    return false;
  }

private:
  // Not owned: the window owns this filter through abortFilter_.
  CaptureWindow *window_;
  int key_;
  bool left_, right_;
};

bool isDirectory(const std::string &path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// Checks the name without creating the file. A refused name leaves the previous one in place.
bool CaptureWindow::setCaptureFile(const char *name) {
  if (!name || !*name) return false;
  const std::string path = name;
  if (path.back() == '/') return false;
  struct stat info {};
  // A path that does not exist yet is fine; an existing one must be a regular file, not a folder
  // or device.
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return false;
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as clip.avi has no parent part and means the current folder.
  if (folder.empty()) folder = ".";
  // Creating a file needs both write and search permission on its folder.
  if (!isDirectory(folder) || ::access(folder.c_str(), W_OK | X_OK) != 0) return false;
  captureFile_ = path;
  return true;
}

bool CaptureWindow::startSequence() {
  // An ended recording whose queued call has not yet run does not block a new one; it is dropped
  // here.
  if (recording_ && !recording_->ended()) return false;
  recording_.reset();
  if (!reader_ || failed_) {
    callbacks_->sendError(handle_, IDS_CAP_NO_FRAME_CAP_ERROR, "No driver gives pictures");
    return false;
  }
  if (captureFile_.empty()) {
    callbacks_->sendError(handle_, IDS_CAP_CANTOPEN, "No capture file is named");
    return false;
  }
  RecordingSetup setup{handle_, parms_, captureFile_, compression_, reader_, callbacks_};
  // Identifies this recording to its queued end call. If recording 4 has already been finished by
  // stopSequence(), the number is 5 when the call arrives, and it does nothing.
  const unsigned number = ++recordingNumber_;
  // The window outlives the recording thread (it waits for it when it goes), and a queued
  // call to a window that has gone is dropped.
  recording_ = std::make_unique<Recording>(std::move(setup), [this, number] {
    QMetaObject::invokeMethod(
        this,
        [this, number] {
          if (recordingNumber_ == number) sequenceEnded();
        },
        Qt::QueuedConnection);
  });
  abortFilter_ = std::make_unique<AbortFilter>(this, parms_);
  // Returns at once; the queued end call then finishes the recording.
  if (parms_.fYield) return true;

  // Without a thread of its own for the caller, the message returns at the end; the program's
  // events go on meanwhile, so the abort key and the stop message reach the recording.
  QPointer<CaptureWindow> self(this);
  QEventLoop loop;
  sequenceLoop_ = &loop;
  // An end that comes between this test and exec() is not missed: its call is queued, and the loop
  // runs it.
  if (recording_ && !recording_->ended()) loop.exec();
  // Events run by the loop may have deleted the window, so this test precedes any use of a member.
  if (!self) return true;
  sequenceLoop_ = nullptr;
  // Collects the result if the loop was skipped or left early; after a normal end there is nothing
  // left to stop.
  stopSequence();
  // Deferred because message() is still running on this window.
  if (destroyPending_) deleteLater();
  return lastResult_.complete;
}

bool CaptureWindow::stopSequence() {
  if (!recording_) return false;
  // Blocks until the recording has finished, then does the end work here without waiting for the
  // queued call.
  recording_->stop();
  recording_->wait();
  sequenceEnded();
  return true;
}

void CaptureWindow::sequenceEnded() {
  abortFilter_.reset();
  if (recording_) {
    recording_->wait();
    // Read after the wait and before the recording is deleted, for startSequence() to return.
    lastResult_ = recording_->result();
  }
  ++recordingNumber_; // the end's queued call, if still to come, finds nothing to do
  recording_.reset();
  if (sequenceLoop_) sequenceLoop_->quit();
}

void CaptureWindow::abortRequested() {
  // Asks without waiting: the caller may be the abort filter, which sequenceEnded() deletes.
  if (recording_) recording_->stop();
}

void CaptureWindow::destroy() {
  if (sequenceLoop_) {
    // WM_CAP_SEQUENCE is still on the stack: it deletes the window once its loop ends.
    registry::remove(handle_);
    hide();
    destroyPending_ = true;
    // Stopping the recording leads to sequenceEnded(), which quits the waiting loop.
    abortRequested();
    return;
  }
  // No member may be touched after this.
  delete this;
}

bool CaptureWindow::grabFrame() {
  if (!reader_ || failed_) return false;
  std::shared_ptr<const Frame> frame = reader_->latest();
  if (!frame) {
    const std::atomic<bool> never{false};
    // Frames count from 1, so asking for one newer than 0 accepts the first to arrive. The flag
    // stays false, leaving the deadline as the limit.
    frame = reader_->waitNewer(0, Clock::now() + GrabWait, never);
  }
  if (!frame) return false;
  // Shares the frame without copying it; saveDib() and copyToClipboard() use this still until the
  // next grab.
  frameBuffer_ = frame;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(frame->arrival - liveStart_);
  sendFrame(*frame, DWORD(std::max<int64_t>(0, elapsed.count())));
  return true;
}

bool CaptureWindow::saveDib(const char *name) const {
  if (!name || !*name || !frameBuffer_) return false;
  return writeBmp24(name, *frameBuffer_);
}

bool CaptureWindow::copyToClipboard() const {
  if (!frameBuffer_) return false;
  const Frame &frame = *frameBuffer_;
  QImage image(frame.bgr.data(), frame.width, frame.height, frame.stride, QImage::Format_BGR888);
  // The conversion makes a copy, so the clipboard does not depend on the frame's buffer.
  QGuiApplication::clipboard()->setImage(image.convertToFormat(QImage::Format_RGB32));
  return true;
}

bool CaptureWindow::formatDialog() {
  // A recording holds the current reader, so the format cannot change under it.
  if (!driver_ || recording_) return false;
  std::vector<VideoFormat> formats =
      driver_->kind == DriverInfo::Kind::V4L2 ? v4l2::formats(driver_->url) : commonSizes();
  if (formats.empty()) return false;
  // The entry in use: the one chosen before, else the size the live pictures have.
  const std::shared_ptr<const Frame> live = reader_ ? reader_->latest() : nullptr;
  // The list's size stands for "not found" and also ends the search at the first match.
  size_t current = formats.size();
  for (size_t i = 0; i < formats.size() && current == formats.size(); ++i)
    if (format_.width
            ? formats[i] == format_
            : live && formats[i].width == live->width && formats[i].height == live->height)
      current = i;
  // If the list lacks the size in use, an entry for it goes in front: a live 1280 x 720 picture
  // gives "1280 x 720 (taille du pilote)" at index 0.
  if (current == formats.size()) {
    const std::string size =
        live ? std::to_string(live->width) + " x " + std::to_string(live->height) : "";
    formats.insert(formats.begin(), VideoFormat{format_.pixelFormat, format_.width, format_.height,
                                                size + " (taille du pilote)"});
    current = 0;
  }
  const std::optional<size_t> chosen =
      captureDialogs().videoFormat(driver_->name, formats, current);
  // Cancelling or keeping the current entry leaves the reader running.
  if (!chosen || *chosen >= formats.size() || *chosen == current) return true;
  const VideoFormat previous = format_;
  if (openReader(formats[*chosen])) {
    format_ = formats[*chosen];
    return true;
  }
  // The old reader was closed before the new format was tried, so the previous format has to be
  // opened again; format_ has not changed.
  openReader(previous);
  return false;
}

bool CaptureWindow::sourceDialog() {
  if (!driver_ || recording_ || driver_->kind != DriverInfo::Kind::V4L2) return false;
  const std::string device = driver_->url;
  // These values also serve as the backup for a cancelled dialog.
  const std::vector<SourceControl> controls = v4l2::controls(device);
  if (controls.empty()) return false;
  const bool kept =
      captureDialogs().videoSource(driver_->name, controls, [&device](uint32_t id, int value) {
        v4l2::setControl(device, id, value);
      });
  // The dialog's changes reach the device at once, so cancelling writes the earlier values back.
  if (!kept)
    for (const SourceControl &control : controls)
      v4l2::setControl(device, control.id, control.value);
  return true;
}

bool CaptureWindow::compressionDialog() {
  if (recording_) return false;
  const std::optional<Compression> chosen =
      captureDialogs().videoCompression(availableCompressors(), compression_);
  // Cancelling keeps the earlier choice; a new one applies from the next recording.
  if (chosen) compression_ = *chosen;
  return true;
}

} // namespace avicap

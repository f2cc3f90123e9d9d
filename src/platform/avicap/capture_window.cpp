/*
 * Turns numeric capture messages into work on one driver, its live reader and its recordings.
 * message() dispatches to the handlers; connecting opens a reader, and a timer then polls it for
 * the newest picture, which is painted and, in preview mode, also passed to the frame callback. A
 * generation counter ties queued failure reports to the reader they came from. Disconnecting ends
 * a recording before the reader goes, because the recording was given that same reader.
 */
#include "platform/avicap/capture_window.h"

#include "platform/avicap/frame_source.h"
#include "platform/avicap/live_reader.h"
#include "platform/avicap/recording.h"
#include "platform/avicap/v4l2_device.h"
#include "platform/avicap/window_registry.h"
#include "platform/rtl/errors.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace avicap {

namespace {

// About 15 pictures per second, in step with the default capture rate below.
constexpr unsigned DefaultPreviewMs = 66;

// The message carries a pointer in lParam. A zero lParam gives a null pointer, which the handlers
// test before use.
template <typename Record> Record *record(LPARAM lParam) {
  return reinterpret_cast<Record *>(lParam);
}

} // namespace

CAPTUREPARMS defaultCaptureParms() {
  // The braces zero the fields that are not set below.
  CAPTUREPARMS parms{};
  parms.dwRequestMicroSecPerFrame = 66667; // 15 frames per second
  parms.fMakeUserHitOKToCapture = FALSE;
  parms.wPercentDropForError = 10;
  parms.fYield = FALSE;
  parms.dwIndexSize = 34952;
  parms.wChunkGranularity = 0;
  parms.wNumVideoRequested = 4;
  parms.fCaptureAudio = FALSE; // no audio device here
  parms.wNumAudioRequested = 4;
  parms.vKeyAbort = VK_ESCAPE;
  parms.fAbortLeftMouse = TRUE;
  parms.fAbortRightMouse = TRUE;
  parms.fLimitEnabled = FALSE;
  parms.wTimeLimit = 0;
  parms.wStepCaptureAverageFrames = 5;
  parms.AVStreamMaster = AVSTREAMMASTER_AUDIO;
  return parms;
}

CaptureWindow::CaptureWindow(const QString &title, QWidget *parent)
    : QWidget(parent), parms_(defaultCaptureParms()) {
  setWindowTitle(title);
  // paintEvent() may leave part of the widget uncovered, so Qt has to fill the background before
  // it runs.
  setAutoFillBackground(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  previewTimer_.setTimerType(Qt::PreciseTimer);
  previewTimer_.setInterval(int(DefaultPreviewMs));
  connect(&previewTimer_, &QTimer::timeout, this, &CaptureWindow::showLatest);
  handle_ = registry::addCaptureWindow(this);
}

CaptureWindow::~CaptureWindow() {
  // The handle goes first, so a message sent during the teardown no longer finds this window. The
  // callbacks are cleared before disconnectDriver(), which may wait for a recording that was given
  // the same slots.
  registry::remove(handle_);
  callbacks_->clear();
  disconnectDriver();
  // The loop lives on the stack of startSequence(), which sees through its QPointer that the
  // window is gone and touches no member.
  if (sequenceLoop_) sequenceLoop_->quit();
}

LRESULT CaptureWindow::message(UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    switch (message) {
    case WM_CAP_SET_CALLBACK_ERRORA:
      callbacks_->error = reinterpret_cast<CAPERRORCALLBACKA>(lParam);
      return TRUE;
    case WM_CAP_SET_CALLBACK_STATUSA:
      callbacks_->status = reinterpret_cast<CAPSTATUSCALLBACKA>(lParam);
      return TRUE;
    case WM_CAP_SET_CALLBACK_YIELD:
      callbacks_->yield = reinterpret_cast<CAPYIELDCALLBACK>(lParam);
      return TRUE;
    case WM_CAP_SET_CALLBACK_FRAME:
      callbacks_->frame = reinterpret_cast<CAPVIDEOCALLBACK>(lParam);
      return TRUE;
    case WM_CAP_SET_CALLBACK_VIDEOSTREAM:
      callbacks_->videoStream = reinterpret_cast<CAPVIDEOCALLBACK>(lParam);
      return TRUE;
    case WM_CAP_SET_CALLBACK_WAVESTREAM:
      callbacks_->waveStream = reinterpret_cast<CAPWAVECALLBACK>(lParam);
      return TRUE;
    case WM_CAP_SET_CALLBACK_CAPCONTROL:
      callbacks_->control = reinterpret_cast<CAPCONTROLCALLBACK>(lParam);
      return TRUE;
    case WM_CAP_DRIVER_CONNECT:
      return connectDriver(unsigned(wParam));
    case WM_CAP_DRIVER_DISCONNECT:
      if (!driver_) return FALSE;
      disconnectDriver();
      return TRUE;
    case WM_CAP_DRIVER_GET_CAPS:
      return getCaps(record<CAPDRIVERCAPS>(lParam), size_t(wParam));
    case WM_CAP_FILE_SET_CAPTURE_FILEA:
      return setCaptureFile(reinterpret_cast<const char *>(lParam));
    case WM_CAP_FILE_SAVEDIBA:
      return saveDib(reinterpret_cast<const char *>(lParam));
    case WM_CAP_EDIT_COPY:
      return copyToClipboard();
    case WM_CAP_DLG_VIDEOFORMAT:
      return formatDialog();
    case WM_CAP_DLG_VIDEOSOURCE:
      return sourceDialog();
    case WM_CAP_DLG_VIDEOCOMPRESSION:
      return compressionDialog();
    case WM_CAP_SET_PREVIEW:
      return setPreview(wParam != 0);
    case WM_CAP_SET_OVERLAY:
      return setOverlay(wParam != 0);
    case WM_CAP_SET_PREVIEWRATE:
      // Capped before the value is narrowed: 70000 becomes 65535 ms.
      setPreviewRate(unsigned(std::min<WPARAM>(wParam, 0xFFFF)));
      return TRUE;
    case WM_CAP_SET_SCALE:
      scale_ = wParam != 0;
      update();
      return TRUE;
    case WM_CAP_GRAB_FRAME_NOSTOP:
      return grabFrame();
    case WM_CAP_SEQUENCE:
      return startSequence();
    case WM_CAP_STOP:
      return stopSequence();
    case WM_CAP_SET_SEQUENCE_SETUP: {
      const auto *given = record<const CAPTUREPARMS>(lParam);
      if (!given || wParam == 0) return FALSE;
      // Works on a copy of the current parameters. A caller's shorter record replaces just the
      // leading fields, a longer one is cut, and a zero frame period is refused with parms_
      // unchanged.
      CAPTUREPARMS parms = parms_;
      std::memcpy(&parms, given, std::min<size_t>(wParam, sizeof parms));
      if (parms.dwRequestMicroSecPerFrame == 0) return FALSE;
      parms_ = parms;
      return TRUE;
    }
    case WM_CAP_GET_SEQUENCE_SETUP: {
      auto *wanted = record<CAPTUREPARMS>(lParam);
      if (!wanted || wParam == 0) return FALSE;
      // Copies no more than the caller's size, so a shorter record receives the leading fields.
      std::memcpy(wanted, &parms_, std::min<size_t>(wParam, sizeof parms_));
      return TRUE;
    }
    default:
      return 0;
    }
  } catch (const std::exception &error) {
    // A handler's exception ends here as result 0, with its text sent to the error callback.
    callbacks_->sendError(handle_, IDS_CAP_DRIVER_ERROR, error.what());
    return 0;
  } catch (...) {
    return 0;
  }
}

bool CaptureWindow::connectDriver(unsigned index) {
  // Reconnecting the same index keeps a working reader, but reopens one that has failed.
  if (driver_ && index == driverIndex_ && !failed_) return true;
  // The old driver goes before the new index is looked up, so an unknown index leaves the window
  // with no driver.
  disconnectDriver();
  std::optional<DriverInfo> driver = driverAt(index);
  if (!driver) return false;
  driver_ = std::move(driver);
  driverIndex_ = index;
  // Forgets the format chosen for the previous driver.
  format_ = {};
  // openReader() reads driver_, so it is set beforehand and taken back on failure.
  if (!openReader(format_)) {
    driver_.reset();
    return false;
  }
  return true;
}

bool CaptureWindow::openReader(const VideoFormat &format) {
  // A device gives its pictures to one reader at a time: the old one goes first.
  const unsigned generation = ++generation_;
  reader_.reset();
  std::unique_ptr<FrameSource> source;
  try {
    source = std::make_unique<FrameSource>(*driver_, format);
  } catch (const rtl::Exception &) {
    return false;
  }
  reader_ = std::make_shared<LiveReader>(std::move(source), [this,
                                                             generation](const std::string &text) {
    // The queued call runs driverFailed() on the window's thread, whichever thread reports the
    // failure, and Qt drops it if the window has gone.
    QMetaObject::invokeMethod(
        this, [this, generation, text] { driverFailed(generation, text); }, Qt::QueuedConnection);
  });
  failed_ = false;
  // Time zero for the milliseconds given to the frame callback.
  liveStart_ = Clock::now();
  return true;
}

void CaptureWindow::disconnectDriver() {
  stopSequence(); // ends a recording with a complete file
  previewTimer_.stop();
  preview_ = overlay_ = false;
  // A failure still queued from the closing reader is now out of date.
  ++generation_;
  reader_.reset();
  driver_.reset();
  failed_ = false;
  // shownImage_ borrows the pixels of shown_, so both are dropped before the next repaint.
  shown_.reset();
  shownImage_ = QImage();
  update();
}

void CaptureWindow::driverFailed(unsigned generation, const std::string &text) {
  // Ignores reports from an earlier reader and repeats from this one. The driver stays connected
  // and the last picture stays on show.
  if (generation != generation_ || failed_) return;
  failed_ = true;
  previewTimer_.stop();
  callbacks_->sendError(handle_, IDS_CAP_DRIVER_ERROR, text);
}

bool CaptureWindow::setPreview(bool on) {
  if (!on) {
    // Overlay uses the same timer, so switching off a preview that is not running must not stop
    // it.
    if (preview_) previewTimer_.stop();
    preview_ = false;
    return true;
  }
  if (!driver_) return false;
  // Preview and overlay exclude each other. They show pictures the same way, but overlay sends
  // none to the frame callback.
  overlay_ = false;
  preview_ = true;
  if (!failed_) previewTimer_.start();
  callbacks_->sendStatus(handle_, IDS_CAP_STAT_LIVE_MODE, "Live video");
  return true;
}

bool CaptureWindow::setOverlay(bool on) {
  if (!on) {
    if (overlay_) previewTimer_.stop();
    overlay_ = false;
    return true;
  }
  if (!driver_) return false;
  preview_ = false;
  overlay_ = true;
  if (!failed_) previewTimer_.start();
  callbacks_->sendStatus(handle_, IDS_CAP_STAT_OVERLAY_MODE, "Overlay video");
  return true;
}

void CaptureWindow::setPreviewRate(unsigned milliseconds) {
  // A zero interval would make the timer fire whenever the event loop is idle.
  previewTimer_.setInterval(int(std::max(1u, milliseconds)));
}

void CaptureWindow::showLatest() {
  if (!reader_) return;
  std::shared_ptr<const Frame> latest = reader_->latest();
  // The timer can run faster than the device, so a picture already on show is skipped. When it
  // runs slower, the pictures in between are not shown.
  if (!latest || (shown_ && latest->sequence == shown_->sequence)) return;
  shown_ = latest;
  // The image wraps the frame's bytes without copying them; shown_ keeps them alive for later
  // paints.
  shownImage_ = QImage(shown_->bgr.data(), shown_->width, shown_->height, shown_->stride,
                       QImage::Format_BGR888);
  update();
  if (preview_) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(shown_->arrival - liveStart_);
    // The reader is created just before liveStart_ is taken, so a first picture could arrive 3 ms
    // earlier; its -3 becomes 0 instead of wrapping to a huge DWORD.
    sendFrame(*shown_, DWORD(std::max<int64_t>(0, elapsed.count())));
  }
}

void CaptureWindow::sendFrame(const Frame &frame, DWORD milliseconds) {
  // Without a callback, the cost of flipping the picture is saved.
  if (!callbacks_->frame.load()) return;
  std::vector<uint8_t> pixels = bottomUpPixels(frame);
  VIDEOHDR header{};
  // The buffer ends with this method, so a callback must copy the pixels it wants to keep.
  header.lpData = pixels.data();
  header.dwBufferLength = DWORD(pixels.size());
  header.dwBytesUsed = DWORD(pixels.size());
  header.dwTimeCaptured = milliseconds;
  header.dwFlags = VHDR_DONE | VHDR_PREPARED | VHDR_KEYFRAME;
  callbacks_->sendFrame(handle_, &header);
}

bool CaptureWindow::getCaps(CAPDRIVERCAPS *caps, size_t size) const {
  if (!caps || size == 0 || !driver_) return false;
  CAPDRIVERCAPS filled{};
  filled.wDeviceIndex = driverIndex_;
  filled.fHasOverlay = TRUE;
  // Matches what sourceDialog() needs: a V4L2 device with at least one control.
  filled.fHasDlgVideoSource =
      driver_->kind == DriverInfo::Kind::V4L2 && !v4l2::controls(driver_->url).empty() ? TRUE
                                                                                       : FALSE;
  filled.fHasDlgVideoFormat = TRUE;
  filled.fHasDlgVideoDisplay = FALSE;
  filled.fCaptureInitialized = TRUE;
  filled.fDriverSuppliesPalettes = FALSE;
  // A smaller record receives just the leading bytes.
  std::memcpy(caps, &filled, std::min(size, sizeof filled));
  return true;
}

void CaptureWindow::paintEvent(QPaintEvent *) {
  if (shownImage_.isNull()) return;
  QPainter painter(this);
  // Scaling fills the widget without keeping proportions: a 640 x 480 picture in an 800 x 400
  // window is stretched wide. Unscaled, it sits at the top left and is clipped at the edges.
  if (scale_)
    painter.drawImage(rect(), shownImage_);
  else
    painter.drawImage(QPoint(0, 0), shownImage_);
}

} // namespace avicap

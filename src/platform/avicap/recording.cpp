#include "platform/avicap/recording.h"

#include "platform/avicap/avi_writer.h"
#include "platform/avicap/live_reader.h"
#include "platform/rtl/errors.h"

#include <cmath>
#include <cstdio>

namespace avicap {

namespace {

constexpr auto FirstFrameWait = std::chrono::seconds(2);

std::string droppedText(uint32_t frames, uint32_t dropped) {
  const uint32_t hundredths = frames ? uint32_t(uint64_t(dropped) * 10000 / frames) : 0;
  char text[96];
  std::snprintf(text, sizeof text, "Dropped %u of %u frames (%u.%02u%%) during the capture.",
                dropped, frames, hundredths / 100, hundredths % 100);
  return text;
}

} // namespace

std::string framesText(uint32_t frames, uint32_t dropped, uint64_t milliseconds) {
  char text[96];
  std::snprintf(text, sizeof text, "Captured %u frames (%u dropped) %u.%03u sec.", frames, dropped,
                unsigned(milliseconds / 1000), unsigned(milliseconds % 1000));
  return text;
}

Recording::Recording(RecordingSetup setup, std::function<void()> onEnd)
    : setup_(std::move(setup)), onEnd_(std::move(onEnd)) {
  thread_ = std::thread([this] { run(); });
}

Recording::~Recording() {
  stop();
  wait();
}

void Recording::stop() {
  stopping_ = true;
  if (setup_.reader) setup_.reader->wake();
}

void Recording::wait() {
  if (thread_.joinable()) thread_.join();
}

void Recording::run() {
  try {
    record();
  } catch (...) {
  }
  ended_ = true;
  try {
    if (onEnd_) onEnd_();
  } catch (...) {
  }
}

void Recording::record() {
  const CallbackSlots &callbacks = *setup_.callbacks;
  const HWND window = setup_.window;
  LiveReader &reader = *setup_.reader;
  const uint32_t period = setup_.parms.dwRequestMicroSecPerFrame;
  const auto periodTime = std::chrono::microseconds(period);

  callbacks.sendStatus(window, IDS_CAP_STAT_CAP_INIT, "Getting ready to capture");
  if (!callbacks.askControl(window, CONTROLCALLBACK_PREROLL)) {
    callbacks.sendStatus(window, IDS_CAP_END, "Capture ended");
    return;
  }
  std::shared_ptr<const Frame> frame = reader.latest();
  if (!frame) frame = reader.waitNewer(0, Clock::now() + FirstFrameWait, stopping_);
  if (!frame) {
    callbacks.sendError(window, IDS_CAP_NO_FRAME_CAP_ERROR, "The driver gives no pictures");
    callbacks.sendStatus(window, IDS_CAP_END, "Capture ended");
    return;
  }

  std::unique_ptr<AviWriter> writer;
  try {
    writer = std::make_unique<AviWriter>(setup_.path, frame->width, frame->height, period,
                                         setup_.compression);
  } catch (const rtl::Exception &error) {
    callbacks.sendError(window, IDS_CAP_CANTOPEN,
                        "Cannot record into " + setup_.path + ": " + error.message());
    callbacks.sendStatus(window, IDS_CAP_END, "Capture ended");
    return;
  }

  uint64_t limit = UINT64_MAX;
  if (setup_.parms.fLimitEnabled)
    limit = uint64_t(std::llround(double(setup_.parms.wTimeLimit) * 1e6 / period));

  callbacks.sendStatus(window, IDS_CAP_BEGIN, "Capture started");
  const Clock::time_point start = Clock::now();
  uint64_t written = 0, lastSequence = 0;
  uint32_t dropped = 0;
  uint64_t nextReport = 1000;
  std::vector<uint8_t> pixels;
  const std::atomic<bool> never{false};
  while (written < limit && !stopping_) {
    if (!callbacks.askControl(window, CONTROLCALLBACK_CAPTURING) || !callbacks.askYield(window))
      break;
    // The slot of frame `written` closes at its deadline; its picture is the latest then. A
    // picture a little late is waited for, up to half a frame, before the last one is repeated.
    const Clock::time_point deadline = start + periodTime * (written + 1);
    frame = reader.waitNewer(UINT64_MAX, deadline, stopping_);
    if (stopping_ || reader.failed()) break;
    if (frame->sequence == lastSequence) {
      frame = reader.waitNewer(lastSequence, deadline + periodTime / 2, never);
      if (reader.failed()) break;
      if (frame->sequence == lastSequence) ++dropped;
    }
    lastSequence = frame->sequence;
    try {
      writer->write(*frame);
    } catch (const rtl::Exception &error) {
      callbacks.sendError(window, IDS_CAP_WRITEERROR, error.message());
      break;
    }
    ++written;
    const uint64_t milliseconds = written * period / 1000;
    if (callbacks.videoStream.load()) {
      pixels = bottomUpPixels(*frame);
      VIDEOHDR header{};
      header.lpData = pixels.data();
      header.dwBufferLength = header.dwBytesUsed = DWORD(pixels.size());
      header.dwTimeCaptured = DWORD((written - 1) * period / 1000);
      header.dwFlags = VHDR_DONE | VHDR_PREPARED | VHDR_KEYFRAME;
      callbacks.sendVideoStream(window, &header);
    }
    if (milliseconds >= nextReport) {
      nextReport += 1000;
      callbacks.sendStatus(window, IDS_CAP_STAT_VIDEOCURRENT,
                           framesText(uint32_t(written), dropped, milliseconds));
    }
  }

  result_.frames = uint32_t(written);
  result_.dropped = dropped;
  try {
    writer->finish();
    result_.complete = true;
  } catch (const rtl::Exception &error) {
    callbacks.sendError(window, IDS_CAP_WRITEERROR, error.message());
  }
  callbacks.sendStatus(window, IDS_CAP_STAT_VIDEOONLY,
                       framesText(uint32_t(written), dropped, written * period / 1000));
  if (dropped)
    callbacks.sendStatus(window, IDS_CAP_STAT_FRAMESDROPPED,
                         droppedText(uint32_t(written), dropped));
  callbacks.sendStatus(window, IDS_CAP_END, "Capture ended");
}

} // namespace avicap

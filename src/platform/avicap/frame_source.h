#pragma once
// One capture driver opened through libavdevice, giving its pictures as 24-bit frames.
#include "platform/avicap/drivers.h"
#include "platform/avicap/frame.h"
#include "platform/avicap/video_format.h"

#include <memory>
#include <string>

namespace avicap {

class FrameSource {
public:
  // Opens the driver in `format` (empty fields: the driver's own). Throws rtl::Exception.
  FrameSource(const DriverInfo &driver, const VideoFormat &format);
  ~FrameSource();
  FrameSource(const FrameSource &) = delete;
  FrameSource &operator=(const FrameSource &) = delete;

  // The next picture, waiting for it; inputs that are not real devices are paced to real time
  // by their timestamps. False at the input's end, on a driver error, or once interrupted, with
  // `error` telling which.
  bool read(Frame &frame, std::string &error);

  // From any thread: the read under way, and every later one, ends.
  void interrupt();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Sizes offered for inputs without a format list of their own.
std::vector<VideoFormat> commonSizes();

} // namespace avicap

#pragma once
// A driver's picture format, as the format dialog lists it.
#include <string>

namespace avicap {

struct VideoFormat {
  std::string pixelFormat; // the input's format name ("yuyv422", "mjpeg"); empty: the driver's own
  int width = 0;           // 0: the driver's own size
  int height = 0;
  std::string label; // what the dialog shows
  bool operator==(const VideoFormat &other) const {
    return pixelFormat == other.pixelFormat && width == other.width && height == other.height;
  }
};

} // namespace avicap

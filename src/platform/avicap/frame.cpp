/*
 * Flips a picture into bottom-up order, so row 0 of 480 becomes row 479, with its padding bytes
 * kept.
 */
#include "platform/avicap/frame.h"

#include <algorithm>

namespace avicap {

std::vector<uint8_t> bottomUpPixels(const Frame &frame) {
  std::vector<uint8_t> pixels(frame.bgr.size());
  for (int y = 0; y < frame.height; ++y)
    std::copy_n(frame.bgr.begin() + ptrdiff_t(y) * frame.stride, frame.stride,
                pixels.begin() + ptrdiff_t(frame.height - 1 - y) * frame.stride);
  return pixels;
}

} // namespace avicap

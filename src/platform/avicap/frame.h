#pragma once
// One picture taken from a capture driver.
#include <chrono>
#include <cstdint>
#include <vector>

namespace avicap {

using Clock = std::chrono::steady_clock;

// Top-down rows of 24-bit BGR pixels, `stride` bytes each (a multiple of 4).
struct Frame {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<uint8_t> bgr;
  Clock::time_point arrival;
  uint64_t sequence = 0; // 1 for a driver's first frame, then counting up
};

// Bytes of one padded 24-bit row.
inline int rowStride(int width) {
  return (width * 3 + 3) / 4 * 4;
}

// The pixels as a device-independent bitmap stores them: the bottom row first.
std::vector<uint8_t> bottomUpPixels(const Frame &frame);

} // namespace avicap

#pragma once
// The compressors a recording can use: uncompressed 24-bit, and the encoders of libavcodec
// whose output an AVI file can carry.
#include <string>
#include <vector>

namespace avicap {

struct Compressor {
  std::string encoder; // libavcodec encoder name; empty for uncompressed 24-bit
  std::string label;
  bool lossy = false; // takes a quality
};

struct Compression {
  std::string encoder; // as in Compressor; empty: uncompressed
  int quality = 75;    // 1 (smallest) to 100 (best), for lossy encoders
  bool operator==(const Compression &) const = default;
};

// Uncompressed first, then MJPEG, then the others found in this build.
std::vector<Compressor> availableCompressors();

} // namespace avicap

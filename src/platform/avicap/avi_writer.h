#pragma once
// An AVI file written by libavformat's AVI muxer, one picture per frame at a fixed rate.
#include "platform/avicap/compressors.h"
#include "platform/avicap/frame.h"

#include <cstdint>
#include <memory>
#include <string>

namespace avicap {

class AviWriter {
public:
  // A film of width x height at `microSecPerFrame`, compressed as asked. Throws rtl::Exception.
  AviWriter(const std::string &path, int width, int height, uint32_t microSecPerFrame,
            const Compression &compression);
  // Completes the file when finish() was not called (errors then go unreported).
  ~AviWriter();
  AviWriter(const AviWriter &) = delete;
  AviWriter &operator=(const AviWriter &) = delete;

  // Appends `frame` (scaled to the film's size if it differs) as the next frame.
  void write(const Frame &frame);
  // Writes the pictures still in the encoder, the index and the headers. Throws rtl::Exception.
  void finish();

  int64_t framesWritten() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The name given to libavformat so that it is always taken as a local file.
std::string localFileUrl(const std::string &path);

} // namespace avicap

#pragma once
// The driver's dialogs of the capture windows, as Qt dialogs.
#include "platform/avicap/capture_dialogs.h"

namespace avicap {

class QtCaptureDialogs : public CaptureDialogs {
public:
  std::optional<size_t> videoFormat(const std::string &driver,
                                    const std::vector<VideoFormat> &formats,
                                    size_t current) override;
  bool videoSource(const std::string &driver, const std::vector<SourceControl> &controls,
                   const std::function<void(uint32_t id, int value)> &change) override;
  std::optional<Compression> videoCompression(const std::vector<Compressor> &compressors,
                                              const Compression &current) override;
};

} // namespace avicap

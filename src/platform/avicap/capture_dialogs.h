#pragma once
// The driver's dialogs of the capture windows (format, source, compression), behind a seam so
// tests can script them. Plain types only.
#include "platform/avicap/compressors.h"
#include "platform/avicap/source_control.h"
#include "platform/avicap/video_format.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace avicap {

class CaptureDialogs {
public:
  virtual ~CaptureDialogs() = default;
  // Choose one of `formats` (`current`: the one in use); nullopt when cancelled.
  virtual std::optional<size_t> videoFormat(const std::string &driver,
                                            const std::vector<VideoFormat> &formats,
                                            size_t current) = 0;
  // Adjust the source's controls; `change` applies a value at once. False when cancelled:
  // the capture window then puts the values back.
  virtual bool videoSource(const std::string &driver, const std::vector<SourceControl> &controls,
                           const std::function<void(uint32_t id, int value)> &change) = 0;
  // Choose the recordings' compressor; nullopt when cancelled.
  virtual std::optional<Compression> videoCompression(const std::vector<Compressor> &compressors,
                                                      const Compression &current) = 0;
};

// Installs the dialogs the capture windows show (not owned); null puts back the Qt dialogs.
// Returns the ones installed before (null for the Qt dialogs).
CaptureDialogs *setCaptureDialogs(CaptureDialogs *dialogs);

// The dialogs in use.
CaptureDialogs &captureDialogs();

} // namespace avicap

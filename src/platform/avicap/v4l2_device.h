#pragma once
// What the capture layer asks of a V4L2 device by ioctl: its identity, its formats and sizes,
// its controls.
#include "platform/avicap/source_control.h"
#include "platform/avicap/video_format.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace avicap::v4l2 {

struct Identity {
  std::string card;   // the device's name
  std::string driver; // kernel driver name
  uint32_t version = 0;
};

// The identity of a video-capture device; nullopt for anything else (not a character device,
// no capture capability, no access).
std::optional<Identity> queryCaptureDevice(const std::string &path);

// "uvcvideo 6.1.0"
std::string versionText(const Identity &identity);

// The pixel formats the capture input can take, each with its discrete frame sizes (or a few
// common sizes inside a stepwise range).
std::vector<VideoFormat> formats(const std::string &path);

// The user controls the device lists (disabled and read-only ones left out).
std::vector<SourceControl> controls(const std::string &path);

// Sets one control; false when the device refuses.
bool setControl(const std::string &path, uint32_t id, int value);

} // namespace avicap::v4l2

#pragma once
// The capture drivers by index: the machine's V4L2 capture devices in /dev/video* order, then
// the libavdevice inputs listed in TV_CAPTURE_DRIVERS ("FORMAT:URL;FORMAT:URL").
#include <optional>
#include <string>
#include <vector>

namespace avicap {

constexpr unsigned MaxDrivers = 10;

struct DriverInfo {
  enum class Kind { V4L2, Input };
  Kind kind = Kind::Input;
  std::string name;
  std::string version;
  std::string format; // libavdevice input format ("video4linux2", "lavfi" ...)
  std::string url;    // device path or input text
};

// At most MaxDrivers, looked up afresh on each call.
std::vector<DriverInfo> listDrivers();
std::optional<DriverInfo> driverAt(unsigned index);

// The TV_CAPTURE_DRIVERS entries whose input format libavdevice knows.
std::vector<DriverInfo> parseDriverList(const std::string &list);

} // namespace avicap

/*
 * Builds the numbered list of capture drivers. V4L2 devices come first, by device number, followed
 * by inputs parsed from an environment variable, up to a shared limit. The list is rebuilt on each
 * lookup, so an index can name another driver once devices come or go.
 */
#include "platform/avicap/drivers.h"

#include "platform/avicap/v4l2_device.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace avicap {

namespace {

void registerDevices() {
  // Registration runs once, even with several threads calling.
  static std::once_flag once;
  std::call_once(once, [] { avdevice_register_all(); });
}

std::string trimmed(const std::string &text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The /dev/videoN names, by N.
std::vector<std::string> videoDevicePaths() {
  std::vector<std::pair<long, std::string>> numbered;
  std::error_code error;
  // With the error code, a /dev that cannot be opened gives an empty list instead of an exception.
  for (const auto &entry : std::filesystem::directory_iterator("/dev", error)) {
    const std::string name = entry.path().filename().string();
    // Accepts one to three digits, video0 to video999, which also keeps std::stol in range.
    if (name.rfind("video", 0) != 0 || name.size() == 5 || name.size() > 8) continue;
    const std::string digits = name.substr(5);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    numbered.emplace_back(std::stol(digits), entry.path().string());
  }
  // Sorts by number, so video2 comes before video10.
  std::sort(numbered.begin(), numbered.end());
  std::vector<std::string> paths;
  for (auto &[number, path] : numbered)
    paths.push_back(path);
  return paths;
}

} // namespace

std::vector<DriverInfo> parseDriverList(const std::string &list) {
  registerDevices();
  const unsigned number = avdevice_version();
  // The library packs its version into one number: 0x3C0364 reads as 60.3.100.
  const std::string version = "libavdevice " + std::to_string(number >> 16) + "." +
                              std::to_string((number >> 8) & 0xFF) + "." +
                              std::to_string(number & 0xFF);
  std::vector<DriverInfo> drivers;
  size_t start = 0;
  // start passes the size after the last entry, which ends the loop. Empty entries, as after a
  // trailing semicolon, are dropped for lack of a colon.
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = trimmed(list.substr(start, end - start));
    start = end + 1;
    // Splits at the first colon, so later ones stay in the URL:
    // "lavfi:testsrc=size=320x240:rate=5" gives lavfi and the rest.
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == entry.size()) continue;
    DriverInfo driver;
    driver.kind = DriverInfo::Kind::Input;
    driver.format = entry.substr(0, colon);
    driver.url = entry.substr(colon + 1);
    // Finds device formats because registerDevices() has already run.
    if (!av_find_input_format(driver.format.c_str())) continue;
    driver.name = entry;
    driver.version = version;
    drivers.push_back(std::move(driver));
  }
  return drivers;
}

std::vector<DriverInfo> listDrivers() {
  std::vector<DriverInfo> drivers;
  for (const std::string &path : videoDevicePaths()) {
    if (drivers.size() == MaxDrivers) return drivers;
    const auto identity = v4l2::queryCaptureDevice(path);
    // Nodes that do not answer as capture devices take up no index.
    if (!identity) continue;
    drivers.push_back({DriverInfo::Kind::V4L2, identity->card, v4l2::versionText(*identity),
                       "video4linux2", path});
  }
  if (const char *list = std::getenv("TV_CAPTURE_DRIVERS"))
    for (DriverInfo &driver : parseDriverList(list)) {
      if (drivers.size() == MaxDrivers) break;
      drivers.push_back(std::move(driver));
    }
  return drivers;
}

std::optional<DriverInfo> driverAt(unsigned index) {
  // Refuses an impossible index without querying devices.
  if (index >= MaxDrivers) return std::nullopt;
  std::vector<DriverInfo> drivers = listDrivers();
  if (index >= drivers.size()) return std::nullopt;
  return std::move(drivers[index]);
}

} // namespace avicap

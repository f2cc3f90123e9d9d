#pragma once
// One setting of a driver's video source (brightness, contrast ...), as the source dialog shows it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace avicap {

struct SourceControl {
  enum class Kind { Integer, Boolean, Menu };
  uint32_t id = 0;
  std::string name;
  Kind kind = Kind::Integer;
  int minimum = 0;
  int maximum = 0;
  int step = 1;
  int defaultValue = 0;
  int value = 0;
  std::vector<std::pair<int, std::string>> items; // menu entries: value and name
};

} // namespace avicap

#pragma once
// Still pictures written as 24-bit BMP files.
#include "platform/avicap/frame.h"

#include <string>

namespace avicap {

// Writes `frame` to `path`; false when the file cannot be written or `path` names something
// other than a regular file.
bool writeBmp24(const std::string &path, const Frame &frame);

} // namespace avicap

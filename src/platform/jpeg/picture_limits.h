#pragma once
// Bounds on what a picture file may claim, checked before anything is allocated for it.
#include <cstdint>

namespace jpeg {

constexpr int64_t kMaxPictureFileBytes = int64_t(256) << 20;
constexpr int64_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = int64_t(64) << 20;

// Raises "Picture too large (W x H pixels)" unless both sides are within kMaxPictureSide and
// their product within maxPixels.
void checkPictureSize(int64_t width, int64_t height, int64_t maxPixels = kMaxPicturePixels);

} // namespace jpeg

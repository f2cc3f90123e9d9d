/*
 * Throws for oversized pictures; sides are tested before the product, which for positive sizes
 * therefore stays within 2^28.
 */
#include "platform/jpeg/picture_limits.h"

#include "platform/rtl/errors.h"

#include <QString>

namespace jpeg {

void checkPictureSize(int64_t width, int64_t height, int64_t maxPixels) {
  if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > maxPixels)
    throw rtl::Exception(
        QStringLiteral("Picture too large (%1 x %2 pixels)").arg(width).arg(height).toStdString());
}

} // namespace jpeg

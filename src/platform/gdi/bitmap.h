#pragma once
// Screen-compatible bitmaps made from device-independent ones.
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"

#include <QImage>
#include <memory>

namespace gdi {

// An owning handle to a picture in the screen's format; null means no bitmap.
using HBITMAP = std::shared_ptr<QImage>;

// A bitmap of header's size. With CBM_INIT in `flags`, its pixels are read from `bits`, laid
// out as `bitmapInfo` (a header followed by its masks and colour table) describes: 1, 4, 8 bits
// with a colour table, 16 bits (555 or bit fields), 24 and 32 bits, bottom-up or top-down.
// Null when the header is missing or describes a format not handled.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER *header, uint32_t flags, const void *bits,
                       const void *bitmapInfo, uint32_t usage);

// Converts a whole packed DIB (header, colour table, bits); a null picture when not handled.
QImage dibToImage(const BITMAPINFOHEADER *header, const void *bits);

} // namespace gdi

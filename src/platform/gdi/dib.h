#pragma once
// Device-independent bitmaps: the header and colour table of a packed DIB, and where its
// pixel bits start.
#include <cstddef>
#include <cstdint>

namespace gdi {

struct BITMAPINFOHEADER {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight; // positive: bottom row first; negative: top row first
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};

struct RGBQUAD {
  uint8_t rgbBlue;
  uint8_t rgbGreen;
  uint8_t rgbRed;
  uint8_t rgbReserved;
};

static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(RGBQUAD) == 4);

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr uint32_t CBM_INIT = 4;
constexpr uint32_t DIB_RGB_COLORS = 0;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;

// Bytes of one row of pixels, padded to 4 bytes.
constexpr size_t dibStride(int32_t width, int bitCount) {
  return ((size_t(width < 0 ? -width : width) * size_t(bitCount) + 31) / 32) * 4;
}

// Number of colour-table entries that follow the header (and the masks, if any).
uint32_t dibColourCount(const BITMAPINFOHEADER *header);

// Bytes between the start of the header and the colour table: the header and, for a 40-byte
// header declaring BI_BITFIELDS, its three masks.
size_t dibMasksEnd(const BITMAPINFOHEADER *header);

// The colour table of a packed DIB, or null when it has none.
const RGBQUAD *dibColours(const BITMAPINFOHEADER *header);

// The pixel bits of a packed DIB: after the header, the masks and the colour table.
const uint8_t *dibBits(const BITMAPINFOHEADER *header);

// Bytes of header, masks and colour table.
size_t dibBitsOffset(const BITMAPINFOHEADER *header);

} // namespace gdi

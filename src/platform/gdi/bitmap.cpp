/*
 * Turns a device-independent bitmap into a 32-bit QImage. CreateDIBitmap checks the header with
 * supported, then either returns a black picture of the header's size or hands the pixels to
 * dibToImage. That function first prepares what the depth needs, a colour table up to 8 bits or
 * three channel masks above, then walks the rows from top to bottom and converts each pixel.
 * Failures come back as a null picture or handle, not as exceptions.
 */
#include "platform/gdi/bitmap.h"

#include <bit>
#include <cstring>

namespace gdi {
namespace {

// Reads one channel of a pixel through its mask, widened or narrowed to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // countr_zero gives the distance of the lowest mask bit from bit 0: 0x03E0 has shift 5 and 5
  // bits. An empty mask gets shift 0.
  explicit Channel(uint32_t m = 0)
      : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}

  int operator()(uint32_t pixel) const {
    // An absent channel reads as 0; this also keeps the division below from dividing by zero.
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    // Wide channels drop their low bits, so 10 bits turn 1023 into 255. Narrow ones are scaled so
    // that the full value reaches 255: with 5 bits, 31 gives 255 and 16 gives 131.
    if (bits >= 8) return int(v >> (bits - 8));
    return int(v * 255 / ((1u << bits) - 1));
  }
};

bool readMasks(const BITMAPINFOHEADER *header, Channel masks[3]) {
  const auto *info = reinterpret_cast<const uint8_t *>(header);
  if (header->biCompression == BI_BITFIELDS) {
    if (header->biBitCount != 16 && header->biBitCount != 32) return false;
    uint32_t m[3];
    // After a 40-byte header the masks follow it; in a longer header the same offset lies inside
    // the header itself.
    std::memcpy(m, info + sizeof(BITMAPINFOHEADER), sizeof m);
    for (int i = 0; i < 3; ++i)
      masks[i] = Channel(m[i]);
    return true;
  }
  if (header->biCompression != BI_RGB) return false;
  if (header->biBitCount == 16) {
    masks[0] = Channel(0x7C00);
    masks[1] = Channel(0x03E0);
    masks[2] = Channel(0x001F);
  } else {
    masks[0] = Channel(0xFF0000);
    masks[1] = Channel(0x00FF00);
    masks[2] = Channel(0x0000FF);
  }
  return true;
}

bool supported(const BITMAPINFOHEADER *header) {
  if (header->biSize < sizeof(BITMAPINFOHEADER)) return false;
  if (header->biWidth <= 0 || header->biHeight == 0) return false;
  // Widened before negating, since the lowest 32-bit height has no positive 32-bit counterpart.
  // The pixel bound below then rejects it, which lets callers negate biHeight in plain int.
  const int64_t height = header->biHeight < 0 ? -int64_t(header->biHeight) : header->biHeight;
  if (int64_t(header->biWidth) * height > (int64_t(1) << 28)) return false;
  switch (header->biBitCount) {
  case 1:
  case 4:
  case 8:
    return header->biCompression == BI_RGB;
  case 16:
  case 24:
  case 32:
    return true;
  default:
    return false;
  }
}

} // namespace

// The length of bits is not passed in, so the caller must provide stride * height readable bytes.
QImage dibToImage(const BITMAPINFOHEADER *header, const void *bits) {
  if (!header || !bits || !supported(header)) return {};
  Channel masks[3];
  if (header->biBitCount > 8 && !readMasks(header, masks)) return {};
  if (header->biBitCount == 24 && header->biCompression != BI_RGB) return {};

  const int width = header->biWidth;
  const bool topDown = header->biHeight < 0;
  const int height = topDown ? -header->biHeight : header->biHeight;
  const size_t stride = dibStride(width, header->biBitCount);
  const int bitCount = header->biBitCount;

  QRgb colours[256];
  if (bitCount <= 8) {
    const uint32_t count = dibColourCount(header);
    const RGBQUAD *table = dibColours(header);
    // All 256 entries are set, so a pixel index beyond the table's count gives black instead of an
    // uninitialised colour.
    for (uint32_t i = 0; i < 256; ++i) {
      colours[i] = qRgb(0, 0, 0);
      if (table && i < count)
        colours[i] = qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
    }
  }

  QImage picture(width, height, QImage::Format_RGB32);
  if (picture.isNull()) return {};
  const auto *data = static_cast<const uint8_t *>(bits);
  for (int y = 0; y < height; ++y) {
    // Bottom-up data is flipped here: with height 3, picture row 0 comes from stored row 2.
    const uint8_t *row = data + stride * size_t(topDown ? y : height - 1 - y);
    auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
    switch (bitCount) {
    case 1:
    case 4:
    case 8: {
      const int perByte = 8 / bitCount;
      const int mask = (1 << bitCount) - 1;
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel sits in the highest bits. At 4 bits a pixel, x = 0 shifts by 4 and x
        // = 1 by 0; at 1 bit, x = 0 shifts by 7.
        const int shift = (perByte - 1 - x % perByte) * bitCount;
        line[x] = colours[(row[x / perByte] >> shift) & mask];
      }
      break;
    }
    case 16:
      for (int x = 0; x < width; ++x) {
        const uint32_t p = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
        line[x] = qRgb(masks[0](p), masks[1](p), masks[2](p));
      }
      break;
    case 24: {
      // Blue, green, red bytes read as one little-endian word are 0x??RRGGBB already; the
      // last pixel is read bytewise so as not to read past the row.
      int x = 0;
      for (; x + 1 < width; ++x) {
        uint32_t p;
        std::memcpy(&p, row + 3 * x, 4);
        // The top byte of p belongs to the next pixel, so it is masked off and replaced by opaque
        // alpha.
        line[x] = 0xFF000000u | (p & 0x00FFFFFFu);
      }
      for (; x < width; ++x)
        line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      break;
    }
    case 32:
      for (int x = 0; x < width; ++x) {
        uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        line[x] = qRgb(masks[0](p), masks[1](p), masks[2](p));
      }
      break;
    }
  }
  return picture;
}

HBITMAP CreateDIBitmap(HDC, const BITMAPINFOHEADER *header, uint32_t flags, const void *bits,
                       const void *bitmapInfo, uint32_t usage) {
  if (!header || !supported(header)) return nullptr;
  // Without CBM_INIT the arguments bits, bitmapInfo and usage are ignored.
  if (!(flags & CBM_INIT)) {
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    auto picture = std::make_shared<QImage>(header->biWidth, height, QImage::Format_RGB32);
    if (picture->isNull()) return nullptr;
    picture->fill(Qt::black);
    return picture;
  }
  if (usage != DIB_RGB_COLORS) return nullptr;
  // With no separate description, header also describes the layout of bits.
  const auto *info = static_cast<const BITMAPINFOHEADER *>(bitmapInfo ? bitmapInfo : header);
  QImage picture = dibToImage(info, bits);
  if (picture.isNull()) return nullptr;
  return std::make_shared<QImage>(std::move(picture));
}

} // namespace gdi

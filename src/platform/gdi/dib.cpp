/*
 * Computes where the parts of a packed DIB lie: dibMasksEnd finds the colour table, and
 * dibBitsOffset adds the table's size to reach the pixels. With a 40-byte header, 4 bits and
 * biClrUsed 0, that is 40 + 16 * 4 = 104.
 */
#include "platform/gdi/dib.h"

namespace gdi {

uint32_t dibColourCount(const BITMAPINFOHEADER *header) {
  // An explicit count wins at every depth, even above 8 bits.
  if (header->biClrUsed != 0) return header->biClrUsed;
  if (header->biBitCount >= 1 && header->biBitCount <= 8) return 1u << header->biBitCount;
  return 0;
}

size_t dibMasksEnd(const BITMAPINFOHEADER *header) {
  size_t end = header->biSize;
  if (header->biSize == sizeof(BITMAPINFOHEADER) && header->biCompression == BI_BITFIELDS)
    end += 3 * sizeof(uint32_t);
  return end;
}

size_t dibBitsOffset(const BITMAPINFOHEADER *header) {
  return dibMasksEnd(header) + size_t(dibColourCount(header)) * sizeof(RGBQUAD);
}

const RGBQUAD *dibColours(const BITMAPINFOHEADER *header) {
  if (dibColourCount(header) == 0) return nullptr;
  return reinterpret_cast<const RGBQUAD *>(reinterpret_cast<const uint8_t *>(header) +
                                           dibMasksEnd(header));
}

const uint8_t *dibBits(const BITMAPINFOHEADER *header) {
  return reinterpret_cast<const uint8_t *>(header) + dibBitsOffset(header);
}

} // namespace gdi

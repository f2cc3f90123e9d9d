/*
 * Validates a bitmap file's header before Qt decodes it. readBitmap runs checkHeader over the raw
 * bytes, and only if that returns does it let Qt load the picture. The checks go in order, because
 * each one makes the next reads or calculations valid: file length, header size, fields, picture
 * size, then pixel data.
 */
#include "platform/jpeg/bitmap_reader.h"

#include "platform/jpeg/picture_limits.h"
#include "platform/rtl/errors.h"

#include <QImageReader>
#include <cstring>

namespace jpeg {
namespace {

[[noreturn]] void raiseInvalid() {
  throw rtl::Exception("Bitmap image is not valid");
}

// Copies the value because file fields need not be aligned. It checks no bounds: the caller must
// know that the bytes are there.
template <class T> T read(const QByteArray &bytes, qsizetype at) {
  T value;
  std::memcpy(&value, bytes.constData() + at, sizeof value);
  return value;
}

constexpr qsizetype kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12; // the old form: 16-bit width and height

bool knownHeaderSize(uint32_t size) {
  for (uint32_t known : {kCoreHeaderSize, 40u, 52u, 56u, 64u, 108u, 124u})
    if (size == known) return true;
  return false;
}

bool knownLayout(uint16_t bits, uint32_t compression) {
  switch (compression) {
  case 0: // uncompressed
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  case 1: // run-length, 8 bits
    return bits == 8;
  case 2: // run-length, 4 bits
    return bits == 4;
  case 3: // bit fields
    return bits == 16 || bits == 32;
  default:
    return false;
  }
}

// Checks what the header claims against the file's own size and the bounds.
void checkHeader(const QByteArray &bytes) {
  // These 26 bytes cover the file header and the whole old-form header, so the reads at 10 and 14
  // stay inside.
  if (bytes.size() < kFileHeaderSize + qsizetype(kCoreHeaderSize) || bytes[0] != 'B' ||
      bytes[1] != 'M')
    raiseInvalid();
  const uint32_t bitsOffset = read<uint32_t>(bytes, 10);
  const uint32_t headerSize = read<uint32_t>(bytes, 14);
  if (!knownHeaderSize(headerSize) || kFileHeaderSize + qsizetype(headerSize) > bytes.size())
    raiseInvalid();

  int64_t width, height;
  uint16_t planes, bits;
  uint32_t compression = 0;
  if (headerSize == kCoreHeaderSize) {
    width = read<uint16_t>(bytes, 18);
    height = read<uint16_t>(bytes, 20);
    planes = read<uint16_t>(bytes, 22);
    bits = read<uint16_t>(bytes, 24);
  } else {
    width = read<int32_t>(bytes, 18);
    height = read<int32_t>(bytes, 22);
    planes = read<uint16_t>(bytes, 26);
    bits = read<uint16_t>(bytes, 28);
    compression = read<uint32_t>(bytes, 30);
    if (headerSize == 40) {
      const uint32_t colours = read<uint32_t>(bytes, 46);
      if (bits <= 8 && colours > (1u << bits)) raiseInvalid();
    }
  }
  // Held in 64 bits, so even the lowest 32-bit height can be negated.
  if (height < 0) height = -height; // top row first
  if (width <= 0 || height <= 0 || planes != 1 || !knownLayout(bits, compression)) raiseInvalid();

  // Qt reads into 32 bits a pixel at most, within its reader's allocation limit.
  const int64_t limitBytes = int64_t(QImageReader::allocationLimit()) << 20;
  // The allocation limit is in megabytes, and 0 means none. A limit of 256 allows 2^28 bytes, or
  // 2^26 pixels at 4 bytes each.
  checkPictureSize(width, height,
                   limitBytes > 0 ? std::min(kMaxPicturePixels, limitBytes / 4)
                                  : kMaxPicturePixels);

  if (bitsOffset < kFileHeaderSize + headerSize || bitsOffset >= uint64_t(bytes.size()))
    raiseInvalid();
  // Run-length data has no fixed size, so only the other layouts are measured. Rows are padded to
  // 4 bytes: 3 pixels of 24 bits take (72 + 31) / 32 * 4 = 12.
  if (compression == 0 || compression == 3) {
    const int64_t stride = (width * bits + 31) / 32 * 4;
    if (stride * height > bytes.size() - int64_t(bitsOffset)) raiseInvalid();
  }
}

} // namespace

QImage readBitmap(const QByteArray &bytes) {
  checkHeader(bytes);
  QImage picture;
  if (!picture.loadFromData(bytes, "BMP")) raiseInvalid();
  return picture;
}

} // namespace jpeg

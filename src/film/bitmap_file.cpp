/*
 * Turns a picture into the bytes of a 24-bit Windows bitmap and writes them to disk in one call.
 * The whole file is built in memory first, headers and then rows, so the writer receives a single
 * finished block. File errors are raised again with the path in their text. No state is kept
 * between calls, and the film controls call saveBitmapFile from a worker thread.
 */
#include "film/bitmap_file.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/text_file.h"

#include <cstring>

namespace film {
namespace {

void put16(char *p, uint16_t v) {
  std::memcpy(p, &v, 2);
}
void put32(char *p, uint32_t v) {
  std::memcpy(p, &v, 4);
}

constexpr size_t Headers = 14 + 40;

// A 24-bit bottom-up Windows bitmap of the picture, headers included, made in one pass from
// the picture's rows.
QByteArray bitmapBytes(const QImage &source) {
  // Both accepted formats hold a pixel as a 32-bit value with blue in the lowest byte, which the
  // row loop relies on; other formats are converted first.
  const QImage picture =
      source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
          ? source
          : source.convertToFormat(QImage::Format_RGB32);
  const int w = picture.width(), h = picture.height();
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes (15 +
  // 3) & ~3 = 16.
  const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
  const size_t size = Headers + stride * size_t(h);
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  char *p = bytes.data();
  // The array starts uninitialized, so header fields not written below must be zeroed here.
  std::memset(p, 0, Headers);
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, uint32_t(size));
  put32(p + 10, uint32_t(Headers));
  put32(p + 14, 40);
  put32(p + 18, uint32_t(w));
  put32(p + 22, uint32_t(h));
  put16(p + 26, 1);
  put16(p + 28, 24);
  put32(p + 34, uint32_t(stride * size_t(h)));
  put32(p + 38, 3780); // 96 dots per inch
  put32(p + 42, 3780);
  for (int y = 0; y < h; ++y) {
    // The file stores the bottom row first: with h = 480, file row 0 comes from picture row 479.
    const auto *line = reinterpret_cast<const uint32_t *>(picture.constScanLine(h - 1 - y));
    auto *out = reinterpret_cast<uint8_t *>(p + Headers + stride * size_t(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t pixel = line[x];
      out[3 * x] = uint8_t(pixel);
      out[3 * x + 1] = uint8_t(pixel >> 8);
      out[3 * x + 2] = uint8_t(pixel >> 16);
    }
    std::memset(out + 3 * size_t(w), 0, stride - 3 * size_t(w));
  }
  return bytes;
}

} // namespace

void saveBitmapFile(const QImage &picture, const QString &path) {
  const QByteArray bytes =
      bitmapBytes(picture.isNull() ? QImage(1, 1, QImage::Format_RGB32) : picture);
  try {
    // Not flushed to disk file by file: that made saving a film's frames several times slower.
    rtl::WriteFileSafely(path, bytes, {}, rtl::Durability::Unsynced);
  } catch (const rtl::EInOutError &e) {
    // Keeps the error code, so callers can still tell the causes apart.
    throw rtl::EInOutError(e.errorCode, QStringLiteral("Cannot create file \"%1\". %2")
                                            .arg(path, QString::fromStdString(e.message()))
                                            .toStdString());
  }
}

QString outputBase(const QString &filmName) {
  // Assumes a three-letter extension with its dot: "film.avi" gives "film".
  return filmName.left(filmName.size() - 4);
}

} // namespace film

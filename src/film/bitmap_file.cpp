#include "film/bitmap_file.h"

#include "platform/rtl/errors.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

namespace film {
namespace {

void put16(uint8_t *p, uint16_t v) {
  std::memcpy(p, &v, 2);
}
void put32(uint8_t *p, uint32_t v) {
  std::memcpy(p, &v, 4);
}

// A 24-bit bottom-up Windows bitmap of the picture, headers included.
std::vector<uint8_t> bitmapBytes(const QImage &source) {
  const QImage picture = source.convertToFormat(QImage::Format_RGB32);
  const int w = picture.width(), h = picture.height();
  const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
  const size_t headers = 14 + 40;
  // One spare byte: each pixel is stored as a 4-byte word whose last byte the next overwrites.
  std::vector<uint8_t> bytes(headers + stride * size_t(h) + 1, 0);
  uint8_t *p = bytes.data();
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, uint32_t(headers + stride * size_t(h)));
  put32(p + 10, uint32_t(headers));
  put32(p + 14, 40);
  put32(p + 18, uint32_t(w));
  put32(p + 22, uint32_t(h));
  put16(p + 26, 1);
  put16(p + 28, 24);
  put32(p + 34, uint32_t(stride * size_t(h)));
  put32(p + 38, 3780); // 96 dots per inch
  put32(p + 42, 3780);
  for (int y = 0; y < h; ++y) {
    const auto *line = reinterpret_cast<const uint32_t *>(picture.constScanLine(h - 1 - y));
    uint8_t *out = p + headers + stride * size_t(y);
    for (int x = 0; x < w; ++x)
      std::memcpy(out + 3 * x, &line[x], 4); // blue, green, red in the first three bytes
    std::memset(out + 3 * size_t(w), 0, stride - 3 * size_t(w));
  }
  bytes.pop_back();
  return bytes;
}

} // namespace

void saveBitmapFile(const QImage &picture, const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    const int code = errno;
    throw rtl::Exception(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(path, QString::fromLocal8Bit(std::strerror(code)))
                             .toStdString());
  }
  const std::vector<uint8_t> bytes =
      bitmapBytes(picture.isNull() ? QImage(1, 1, QImage::Format_RGB32) : picture);
  const qint64 size = qint64(bytes.size());
  if (file.write(reinterpret_cast<const char *>(bytes.data()), size) != size || !file.flush())
    throw rtl::Exception("Stream write error");
  file.close();
  if (file.error() != QFileDevice::NoError) throw rtl::Exception("Stream write error");
}

QString outputBase(const QString &filmName) {
  return filmName.left(filmName.size() - 4);
}

} // namespace film

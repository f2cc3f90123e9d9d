/*
 * Draws, encodes and compares the pictures the loader tests use. Pictures are encoded in memory,
 * then written into the test's folder, and loaded results are measured channel by channel through
 * one shared pixel walk. A failed encode or write is recorded as a test failure, but the helper
 * still returns.
 */
#include "pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <cstdlib>

namespace pictures {

QImage testPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  // Multiplying before dividing keeps the ramps in whole numbers: at width 64, red runs from 40 to
  // 40 + 10080 / 64 = 197.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.setPixel(x, y, qRgb(40 + 160 * x / width, 200 - 150 * y / height, 90));
  return picture;
}

QByteArray encode(const QImage &picture, const char *format, bool progressive) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (QByteArray(format) == "JPEG") writer.setQuality(95);
  writer.setProgressiveScanWrite(progressive);
  EXPECT_TRUE(writer.write(picture)) << format;
  return bytes;
}

qsizetype findMarker(const QByteArray &jpeg, unsigned char kind) {
  // Stopping one byte early keeps the pair inside the data; fewer than two bytes give -1.
  for (qsizetype i = 0; i + 1 < jpeg.size(); ++i)
    if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == kind) return i;
  return -1;
}

namespace {
template <class F> void forChannels(const QImage &a, const QImage &b, F &&f) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  // The bounds come from the first picture alone, so the second must be as large.
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      f(std::abs(qRed(p) - qRed(q)));
      f(std::abs(qGreen(p) - qGreen(q)));
      f(std::abs(qBlue(p) - qBlue(q)));
    }
}
} // namespace

int maxChannelDifference(const QImage &a, const QImage &b) {
  int most = 0;
  forChannels(a, b, [&](int d) { most = std::max(most, d); });
  return most;
}

double meanChannelDifference(const QImage &a, const QImage &b) {
  double sum = 0;
  qint64 count = 0;
  forChannels(a, b, [&](int d) {
    sum += d;
    ++count;
  });
  // Without pixels the count is 0, and the mean is given as 0 instead of dividing by it.
  return count ? sum / double(count) : 0;
}

QString PictureTest::write(const QString &name, const QByteArray &bytes) const {
  const QString file = path(name);
  QFile out(file);
  EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  EXPECT_EQ(out.write(bytes), bytes.size());
  return file;
}

} // namespace pictures

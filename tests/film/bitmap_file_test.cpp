/*
 * Checks that saved bitmaps have the expected bytes and read back unchanged, that an existing file
 * is replaced, and how output names are cut from film names.
 */
#include "film/bitmap_file.h"
#include "platform/rtl/errors.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives neighbouring pixels different colours, so swapped rows, columns or channels show up in the
// comparison.
QImage pattern(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
  return img;
}

TEST(BitmapFile, WritesA24BitBitmapThatReadsBackPixelForPixel) {
  QTemporaryDir dir;
  for (const QSize size : {QSize(1, 1), QSize(5, 3), QSize(640, 480), QSize(722, 2)}) {
    const QString path = dir.filePath(QString("f%1x%2.bmp").arg(size.width()).arg(size.height()));
    const QImage picture = pattern(size.width(), size.height());
    film::saveBitmapFile(picture, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16, 722
    // take 2166 and 2168. The 54 below are the two headers, 14 + 40.
    const int stride = (size.width() * 3 + 3) / 4 * 4;
    EXPECT_EQ(bytes.size(), 54 + stride * size.height());
    EXPECT_TRUE(bytes.startsWith("BM"));
    // The bits per pixel sit at offset 28 of the file.
    EXPECT_EQ(bytes[28], 24);
    const QImage back(path);
    ASSERT_EQ(back.size(), size);
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture) << path.toStdString();
  }
}

TEST(BitmapFile, ReplacesAnExistingFileAndRaisesWhenItCannotCreateOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.bmp");
  film::saveBitmapFile(pattern(8, 8), path);
  film::saveBitmapFile(pattern(2, 2), path);
  EXPECT_EQ(QImage(path).size(), QSize(2, 2));
  EXPECT_THROW(film::saveBitmapFile(pattern(2, 2), dir.filePath("absent/a.bmp")), rtl::Exception);
}

TEST(BitmapFile, OutputNamesLoseExactlyFourCharacters) {
  EXPECT_EQ(film::outputBase("/films/chute.avi"), "/films/chute");
  EXPECT_EQ(film::outputBase("/films/chute.mpeg"), "/films/chute.");
  // Four characters are the whole name here, so nothing is left.
  EXPECT_EQ(film::outputBase("a.av"), "");
}

} // namespace

// The picture loader: the kind chosen by extension, every picture made a bitmap, the class
// library's texts for what it cannot read.
#include "pictures.h"
#include "platform/jpeg/picture.h"
#include "support/error_text.h"

#include <QDir>
#include <QPainter>
#include <cstring>
#include <sys/stat.h>

using jpeg::TPicture;
using pictures::PictureTest;

namespace {

// The fixture brings the temporary folder with path and write. loadError starts from a new
// TPicture on each call, so one refused file cannot influence the next, and it hands back the
// error text for comparison with the exact message.
class Picture : public PictureTest {
protected:
  std::string loadError(const QString &file) {
    TPicture picture;
    return errorText([&] { picture.LoadFromFile(file); });
  }
};

// A dot counts only after the last slash: "/a.b/photo" has no extension. The dot belongs to the
// result, so "photo." gives "." while "photo" gives an empty string, and letter case is kept as
// written.
TEST(ExtractFileExt, TakesTheLastDotOfTheLastComponent) {
  const std::pair<const char *, const char *> cases[] = {
      {"/films/photo.JPG", ".JPG"}, {"/a.b/photo", ""}, {"/a/archive.tar.gz", ".gz"},
      {"/a/.jpg", ".jpg"},          {"/a/photo.", "."}, {"photo", ""},
  };
  for (const auto &[name, ext] : cases)
    EXPECT_EQ(jpeg::ExtractFileExt(QString::fromUtf8(name)), QString::fromUtf8(ext)) << name;
}

QImage iconPicture() {
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  // The painter is a temporary that ends with this statement, so drawing is finished before the
  // image is returned. Only the 16 x 16 square is opaque; the border of 8 pixels stays
  // transparent.
  QPainter(&icon).fillRect(8, 8, 16, 16, QColor(0, 0, 255));
  return icon;
}

QImage indexedPicture() {
  QImage picture(20, 10, QImage::Format_Indexed8);
  picture.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0)});
  // In an Indexed8 image setPixel takes a table index, not a colour. (x + y) % 2 gives a
  // checkerboard of 0 and 1, the two entries set above.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      picture.setPixel(x, y, (x + y) % 2);
  return picture;
}

struct Kind {
  const char *name;
  QByteArray bytes;
  QImage expected;
  int tolerance; // largest channel difference allowed
};

TEST_F(Picture, EveryKindItReadsBecomesABitmapWhateverTheCaseOfItsExtension) {
  const QImage photo = pictures::testPicture(64, 48);
  const QImage frame = pictures::testPicture(320, 240);
  // What the icon should look like once loaded: RGB32 has no transparency, so the transparent
  // border is expected as white and the blue square unchanged.
  QImage iconOnWhite(32, 32, QImage::Format_RGB32);
  iconOnWhite.fill(Qt::white);
  QPainter(&iconOnWhite).fillRect(8, 8, 16, 16, QColor(0, 0, 255));
  // JPEG loses detail, so up to 12 steps in a channel are allowed; the other kinds must match
  // exactly. The spellings in mixed case must choose the same reader as the lower case ones.
  const Kind cases[] = {
      {"photo.jpg", pictures::encode(photo, "JPEG"), photo, 12},
      {"photo.JPG", pictures::encode(photo, "JPEG"), photo, 12},
      {"photo.Jpeg", pictures::encode(photo, "JPEG"), photo, 12},
      {"frame.bmp", pictures::encode(frame, "BMP"), frame, 0},
      {"FRAME.BMP", pictures::encode(frame, "BMP"), frame, 0},
      {"palette.bmp", pictures::encode(indexedPicture(), "BMP"), indexedPicture(), 0},
      {"icon.ico", pictures::encode(iconPicture(), "ICO"), iconOnWhite, 0},
  };
  for (const Kind &c : cases) {
    SCOPED_TRACE(c.name);
    TPicture picture;
    picture.LoadFromFile(write(c.name, c.bytes));
    // Stops here on a wrong size, because the comparison below reads both pictures at the same
    // coordinates.
    ASSERT_EQ(picture.Bitmap().size(), c.expected.size());
    // Checked on its own because maxChannelDifference converts both pictures to RGB32 and would
    // hide another format.
    EXPECT_EQ(picture.Bitmap().format(), QImage::Format_RGB32);
    EXPECT_LE(pictures::maxChannelDifference(picture.Bitmap(), c.expected), c.tolerance);
  }
}

// None of these files is written. Were the file opened first, the message would be about opening
// it. The extension is shown as typed, and a name without one is shown as "(.)".
TEST_F(Picture, AnUnknownExtensionIsRefusedBeforeTheFileIsOpened) {
  const std::pair<const char *, const char *> cases[] = {
      {"drawing.emf", "(.emf)"},
      {"drawing.WMF", "(.WMF)"},
      {"photo.png", "(.png)"},
      {"noextension", "(.)"},
  };
  for (const auto &[name, shown] : cases)
    EXPECT_EQ(loadError(path(name)), std::string("Unknown picture file extension ") + shown);
}

TEST_F(Picture, AFileThatCannotBeOpenedNamesItAndTheReason) {
  const QString missing = path("missing.jpg");
  EXPECT_EQ(loadError(missing),
            "Cannot open file \"" + missing.toStdString() + "\". No such file or directory");

  // A folder with a picture's extension gets past the choice by extension, so the error has to
  // come from opening it.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
  const QString folder = path("folder.jpg");
  EXPECT_EQ(loadError(folder),
            "Cannot open file \"" + folder.toStdString() + "\". " + std::strerror(EISDIR));

  // Nobody writes to the FIFO: reading it would block.
  const QString fifo = path("fifo.bmp");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_EQ(loadError(fifo), "Cannot open file \"" + fifo.toStdString() + "\". Not a regular file");
}

// Overwrites with.size() bytes at offset in a good 40 x 30 bitmap, leaving its length unchanged,
// so each damaged case differs from a readable file in one header field.
QByteArray bitmapWith(qsizetype offset, const QByteArray &with) {
  QByteArray bytes = pictures::encode(pictures::testPicture(40, 30), "BMP");
  return bytes.replace(offset, with.size(), with);
}

// Copies the bytes as they lie in memory, so the result is little-endian only on a little-endian
// machine.
QByteArray le32(int32_t v) {
  return QByteArray(reinterpret_cast<const char *>(&v), 4);
}

TEST_F(Picture, ABitmapItCannotReadIsNotValid) {
  const QByteArray good = pictures::encode(pictures::testPicture(40, 30), "BMP");
  // The 54 bytes kept by "headers only" are the 14 byte file header and the 40 byte info header. A
  // row of 40 pixels takes at most 160 bytes, so chopping 200 loses at least one whole row.
  const std::pair<const char *, QByteArray> cases[] = {
      {"empty", QByteArray()},
      {"not a bitmap", pictures::encode(pictures::testPicture(40, 30), "JPEG")},
      {"headers only", good.left(54)},
      {"rows missing", good.chopped(200)},
      {"unknown header size", bitmapWith(14, le32(41))},
      {"no width", bitmapWith(18, le32(0))},
      {"two planes", bitmapWith(26, QByteArray("\x02\x00", 2))},
      {"seven bits", bitmapWith(28, QByteArray("\x07\x00", 2))},
      {"pixels beyond the end", bitmapWith(10, le32(1 << 30))},
  };
  for (const auto &[name, bytes] : cases)
    EXPECT_EQ(loadError(write("bad.bmp", bytes)), "Bitmap image is not valid") << name;
  EXPECT_EQ(loadError(write("bad.ico", "not an icon")), "Icon image is not valid");
}

TEST_F(Picture, ABitmapClaimingAHugeSizeIsRefusedBeforeAllocating) {
  // Only the header claims the size; the pixel data is still that of 40 x 30. The expected text
  // therefore also shows that the size limit is applied before missing rows are noticed. The
  // negative height is reported without its sign.
  QByteArray bytes = bitmapWith(18, le32(40000));
  bytes.replace(22, 4, le32(-40000)); // top row first
  EXPECT_EQ(loadError(write("huge.bmp", bytes)), "Picture too large (40000 x 40000 pixels)");
}

TEST_F(Picture, AFailedLoadKeepsThePicture) {
  TPicture picture;
  picture.LoadFromFile(write("frame.bmp", pictures::encode(pictures::testPicture(32, 16), "BMP")));
  // QImage shares its pixels until one side changes them, so this copy keeps the old picture even
  // if a load replaces or alters the one inside TPicture.
  const QImage before = picture.Bitmap();
  const QByteArray jpeg = pictures::encode(pictures::testPicture(64, 48), "JPEG");
  // Three points of failure: while decoding half a JPEG, at the choice by extension, and at
  // opening the file. The same TPicture goes through all of them and must still hold the first
  // bitmap.
  for (const QString &bad :
       {write("cut.jpg", jpeg.left(jpeg.size() / 2)), path("drawing.emf"), path("missing.bmp")}) {
    EXPECT_NE(errorText([&] { picture.LoadFromFile(bad); }), "no error");
    EXPECT_EQ(picture.Bitmap(), before);
  }
}

} // namespace

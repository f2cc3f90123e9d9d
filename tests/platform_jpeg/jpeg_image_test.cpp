// JPEG pictures decoded by libjpeg: whole pictures only, every fault an error.
#include "pictures.h"
#include "platform/jpeg/jpeg_image.h"
#include "support/error_text.h"

using jpeg::TJPEGImage;
using pictures::PictureTest;

namespace {

// libjpeg's message code for a premature end of the file.
constexpr const char *kEndOfFileError = "JPEG error #120";

class JpegImage : public PictureTest {
protected:
  // Goes through a file and a fresh image each time, so no picture from an earlier case can hide a
  // failed load.
  QImage decode(const QString &file) {
    TJPEGImage image;
    image.LoadFromFile(file);
    return image.toBitmap();
  }
  // Gives the message of the exception thrown while decoding, or "no error" if there was none, so
  // a load that wrongly succeeds shows up as a text mismatch.
  std::string decodeError(const QString &name, const QByteArray &bytes) {
    const QString file = write(name, bytes);
    return errorText([&] { decode(file); });
  }
};

struct Encoding {
  const char *name;
  QImage picture;
  bool progressive;
};

TEST_F(JpegImage, DecodesAtFullSizeInColourCloseToWhatWasWritten) {
  const Encoding cases[] = {
      {"baseline", pictures::testPicture(160, 120), false},
      {"progressive", pictures::testPicture(160, 120), true},
      {"odd size", pictures::testPicture(37, 23), false},
      {"grey", pictures::testPicture(64, 48).convertToFormat(QImage::Format_Grayscale8), false},
  };
  for (const Encoding &c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = write("picture.jpg", pictures::encode(c.picture, "JPEG", c.progressive));
    TJPEGImage image;
    image.LoadFromFile(file);
    EXPECT_EQ(image.Width(), c.picture.width());
    EXPECT_EQ(image.Height(), c.picture.height());
    const QImage bitmap = image.toBitmap();
    ASSERT_EQ(bitmap.size(), c.picture.size());
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
    // JPEG is lossy, so pixels are compared within limits: the mean catches an overall colour
    // shift, the maximum a local fault.
    EXPECT_LT(pictures::meanChannelDifference(bitmap, c.picture), 2.0);
    EXPECT_LT(pictures::maxChannelDifference(bitmap, c.picture), 40);
    EXPECT_EQ(qAlpha(bitmap.pixel(0, 0)), 255);
  }
}

TEST_F(JpegImage, AnEmptyPictureGivesANullBitmap) {
  EXPECT_TRUE(TJPEGImage().toBitmap().isNull());
}

struct Cut {
  const char *name;
  bool progressive;
  double kept; // share of the file kept
};

TEST_F(JpegImage, ATruncatedFileIsAnErrorNotAPartPicture) {
  const Cut cases[] = {{"half", false, 0.5}, {"most", false, 0.9}, {"progressive", true, 0.6}};
  for (const Cut &c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray whole =
        pictures::encode(pictures::testPicture(160, 120), "JPEG", c.progressive);
    // The share is rounded down to whole bytes. A progressive file stores coarse scans first, so a
    // cut one could still yield a rough full picture; an error is wanted all the same.
    EXPECT_EQ(decodeError("cut.jpg", whole.left(qsizetype(whole.size() * c.kept))),
              kEndOfFileError);
  }
  const QByteArray whole = pictures::encode(pictures::testPicture(160, 120), "JPEG");
  SCOPED_TRACE("end marker missing");
  // A JPEG ends with a two-byte end marker, so here all the picture data is present and only the
  // proof of completeness is gone.
  EXPECT_EQ(decodeError("cut.jpg", whole.chopped(2)), kEndOfFileError);
}

struct Damage {
  const char *name;
  QByteArray bytes;
  // Null where any libjpeg code will do.
  const char *error;
};

// Overwrites bytes in place, so the length stays the same and only the content is wrong. With
// marker 0 the offset counts from the start of the file, otherwise from the marker found: 4 past
// the frame header's marker is the sample precision, and 5 past a Huffman table's marker is the
// start of its 16 code counts.
QByteArray damaged(unsigned char marker, qsizetype offset, const QByteArray &with) {
  QByteArray bytes = pictures::encode(pictures::testPicture(160, 120), "JPEG");
  const qsizetype at = marker ? pictures::findMarker(bytes, marker) + offset : offset;
  bytes.replace(at, with.size(), with);
  return bytes;
}

TEST_F(JpegImage, ADamagedFileIsAnErrorWithLibjpegsCode) {
  // Taken from the same picture that damaged() encodes, so the offset falls halfway through those
  // bytes.
  const qsizetype middle = pictures::encode(pictures::testPicture(160, 120), "JPEG").size() / 2;
  const Damage cases[] = {
      {"empty", QByteArray(), "JPEG error #42"},
      {"not a JPEG", damaged(0, 0, "GIF8"), "JPEG error #53"},
      {"bad Huffman table", damaged(0xC4, 5, QByteArray(16, '\xFF')), "JPEG error #8"},
      {"bad sample precision", damaged(0xC0, 4, QByteArray(1, '\x05')), "JPEG error #15"},
      {"marker inside the data", damaged(0, middle, "\xFF\xD9"), nullptr},
  };
  for (const Damage &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = decodeError("damaged.jpg", c.bytes);
    if (c.error)
      EXPECT_EQ(error, c.error);
    else
      EXPECT_EQ(error.rfind("JPEG error #", 0), 0u) << error;
  }
}

struct Claim {
  int width, height;
};

TEST_F(JpegImage, AHeaderClaimingAHugeSizeIsRefusedBeforeDecoding) {
  // The two middle cases have few pixels but one very long side; the last has shorter sides but a
  // hundred million pixels.
  const Claim cases[] = {{40000, 40000}, {16385, 8}, {8, 16385}, {10000, 10000}};
  for (const Claim &c : cases) {
    SCOPED_TRACE(c.width);
    QByteArray bytes = pictures::encode(pictures::testPicture(16, 16), "JPEG");
    const qsizetype sof = pictures::findMarker(bytes, 0xC0);
    // The frame header stores height before width, high byte first: 16385 is 0x4001 and becomes
    // 0x40, 0x01. The real data stays that of a 16 x 16 picture, so only the header makes the
    // claim.
    const char size[] = {char(c.height >> 8), char(c.height), char(c.width >> 8), char(c.width)};
    bytes.replace(sof + 5, 4, QByteArray(size, 4));
    const QString file = write("huge.jpg", bytes);
    TJPEGImage image;
    EXPECT_EQ(errorText([&] { image.LoadFromFile(file); }),
              "Picture too large (" + std::to_string(c.width) + " x " + std::to_string(c.height) +
                  " pixels)");
    EXPECT_TRUE(image.Empty());
  }
}

TEST_F(JpegImage, AFailedLoadKeepsThePictureHeld) {
  TJPEGImage image;
  image.LoadFromFile(write("good.jpg", pictures::encode(pictures::testPicture(40, 30), "JPEG")));
  const QString bad = write("bad.jpg", "not a picture");
  // Which error it is does not matter here, only that the load failed; the size below then shows
  // that the old picture was not replaced.
  EXPECT_NE(errorText([&] { image.LoadFromFile(bad); }), "no error");
  EXPECT_EQ(image.toBitmap().size(), QSize(40, 30));
}

} // namespace

// The layout of the DIBs handed out: colour table, row order and padding, wanted formats.
#include "films.h"

#include "platform/gdi/bitmap.h"

#include <cstring>

using namespace avifile;
using films::FilmKind;
using support::FilmCodec;

namespace {

class FrameFormat : public films::AviTest {};

// Widths whose rows need padding in 8 and 24 bits, and one that needs none.
const FilmKind Exact[] = {
    {FilmCodec::Pal8, 320, 240, 6, 1},  {FilmCodec::Pal8, 722, 576, 6, 1},
    {FilmCodec::Pal8, 98, 50, 6, 1},    {FilmCodec::Raw24, 320, 240, 6, 1},
    {FilmCodec::Raw24, 722, 576, 6, 1}, {FilmCodec::Raw24, 98, 50, 6, 1},
};

// Positions count from 0 while the number painted on a frame counts from 1, so position 3 is
// compared with picture 4. The sequence 0, 3, 5, 1 skips frames forward and then goes back, so a
// decoder that can only run onwards would fail at the last step.
TEST_F(FrameFormat, LosslessFilmsComeOutAsPaintedThroughTheScreenBitmap) {
  for (const FilmKind &kind : Exact) {
    SCOPED_TRACE(films::nameOf(kind));
    films::OpenFilm film(films::film(kind));
    ASSERT_NE(film.frames, nullptr);
    for (long position : {0L, 3L, 5L, 1L}) {
      const QImage picture = films::pictureOf(film.frame(position));
      const QImage expected = support::framePicture(kind.width, kind.height, int(position) + 1);
      ASSERT_EQ(picture.size(), expected.size());
      EXPECT_TRUE(picture == expected) << "position " << position;
    }
  }
}

TEST_F(FrameFormat, PalettizedFilmGivesIndicesAndItsColourTable) {
  for (const FilmKind &kind : Exact) {
    if (kind.codec != FilmCodec::Pal8) continue;
    SCOPED_TRACE(films::nameOf(kind));
    films::OpenFilm film(films::film(kind));
    ASSERT_NE(film.frames, nullptr);
    const BITMAPINFOHEADER *dib = film.frame(2);
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ(dib->biBitCount, 8);
    // The loop below reads 256 entries, so the table must really hold that many before it is
    // indexed.
    ASSERT_EQ(dib->biClrUsed, 256u);
    const gdi::RGBQUAD *table = gdi::dibColours(dib);
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 256; ++i) {
      const QRgb colour = support::filmPalette()[i];
      ASSERT_EQ(table[i].rgbRed, qRed(colour)) << i;
      ASSERT_EQ(table[i].rgbGreen, qGreen(colour)) << i;
      ASSERT_EQ(table[i].rgbBlue, qBlue(colour)) << i;
    }
    // Bottom row first, each row padded to 4 bytes.
    const std::vector<uint8_t> indices = support::frameIndices(kind.width, kind.height, 3);
    // Rows are rounded up to a multiple of 4 bytes: a width of 98 gives a stride of 100, 722 gives
    // 724, and 320 stays 320.
    const size_t stride = gdi::dibStride(kind.width, 8);
    const uint8_t *bits = gdi::dibBits(dib);
    // Picture row y lies at DIB row height - 1 - y: with 50 rows, row 0 is found at 49 strides
    // from the start. Just the width's bytes are compared, because the padding after them has no
    // defined content.
    for (int y = 0; y < kind.height; ++y)
      ASSERT_EQ(std::memcmp(bits + stride * (kind.height - 1 - y), &indices[size_t(y) * kind.width],
                            size_t(kind.width)),
                0)
          << "row " << y;
  }
}

// One request and the DIB it should give. A zero bitCount leaves the depth to the decoder, a zero
// width or height keeps the film's own, and a negative height asks for rows stored from the top.
struct Wanted {
  const char *name;
  uint16_t bitCount;
  int32_t width, height;
  uint16_t expectedBits;
  bool topDown;
};

TEST_F(FrameFormat, WantedFormatsAreHonoured) {
  const FilmKind kind{FilmCodec::Pal8, 320, 240, 6, 1};
  const Wanted cases[] = {
      {"decoder default", 0, 0, 0, 8, false}, {"eight bits", 8, 0, 0, 8, false},
      {"true colour", 24, 0, 0, 24, false},   {"with alpha byte", 32, 0, 0, 32, false},
      {"top-down", 24, 320, -240, 24, true},  {"half size", 24, 160, 120, 24, false},
  };
  for (const Wanted &c : cases) {
    SCOPED_TRACE(c.name);
    BITMAPINFOHEADER wanted{};
    wanted.biSize = sizeof wanted;
    wanted.biBitCount = c.bitCount;
    wanted.biWidth = c.width;
    wanted.biHeight = c.height;
    wanted.biPlanes = 1;
    films::OpenFilm film(films::film(kind), &wanted);
    ASSERT_NE(film.frames, nullptr);
    const BITMAPINFOHEADER *dib = film.frame(4);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->biBitCount, c.expectedBits);
    const int width = c.width ? c.width : kind.width;
    // The sign of the height carries the row order and not the size, so -240 is compared as 240
    // here and gets its sign back from topDown below.
    const int height = c.height ? (c.height < 0 ? -c.height : c.height) : kind.height;
    EXPECT_EQ(dib->biWidth, width);
    EXPECT_EQ(dib->biHeight, c.topDown ? -height : height);
    const QImage picture = films::pictureOf(dib);
    EXPECT_EQ(support::readFrameNumber(picture), 5);
    // The half-size picture is checked by its painted number alone. The exact comparison is kept
    // for output at the film's own width, where no scaling has touched the pixels.
    if (width == kind.width) {
      EXPECT_TRUE(picture == support::framePicture(width, height, 5));
    }
  }
}

// The stream is still handed out; the refusal comes when the decoder is opened with the wanted
// format.
TEST_F(FrameFormat, EightBitsCannotBeAskedOfATrueColourFilm) {
  BITMAPINFOHEADER wanted{};
  wanted.biSize = sizeof wanted;
  wanted.biBitCount = 8;
  films::OpenFilm film(films::film({FilmCodec::Raw24, 320, 240, 6, 1}), &wanted);
  ASSERT_NE(film.stream, nullptr);
  EXPECT_EQ(film.frames, nullptr);
}

} // namespace

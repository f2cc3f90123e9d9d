// Reading every kind of test film by frame position.
#include "films.h"

#include "platform/gdi/dib.h"

#include <QCryptographicHash>
#include <map>
#include <vector>

using namespace avifile;
using films::FilmKind;
using support::FilmCodec;

namespace {

// With a gop of 1 each frame decodes alone. The 260-frame films with a gop of 120 have keyframes
// at 0, 120 and 240, so most positions need earlier frames decoded first.
const FilmKind Kinds[] = {
    {FilmCodec::Mjpeg, 320, 240, 30, 1},    {FilmCodec::Mjpeg, 720, 576, 30, 1},
    {FilmCodec::Raw24, 320, 240, 30, 1},    {FilmCodec::Raw24, 720, 576, 30, 1},
    {FilmCodec::Pal8, 320, 240, 30, 1},     {FilmCodec::Pal8, 720, 576, 30, 1},
    {FilmCodec::Mpeg4, 320, 240, 260, 120}, {FilmCodec::Mpeg4, 720, 576, 260, 120},
};

// Covers header, colour table and pixels, so a change in any of them counts. It relies on
// biSizeImage being filled in. Tests keep the hash and not the pointer, since the decoder may
// reuse its buffer for the next frame.
QByteArray digest(const BITMAPINFOHEADER *dib) {
  const size_t size = gdi::dibBitsOffset(dib) + dib->biSizeImage;
  return QCryptographicHash::hash(
      QByteArrayView(reinterpret_cast<const char *>(dib), qsizetype(size)),
      QCryptographicHash::Sha1);
}

// Films whose decoders hold pictures back for reordering: the last ones come out only when
// the decoder is drained. Short GOPs as cameras write them, and long ones.
const FilmKind Reordered[] = {
    {FilmCodec::Mpeg4, 320, 240, 12, 5},  {FilmCodec::Mpeg2, 320, 240, 12, 4},
    {FilmCodec::H264, 320, 240, 12, 5},   {FilmCodec::Mpeg4, 320, 240, 13, 4},
    {FilmCodec::Mpeg2, 320, 240, 80, 30}, {FilmCodec::H264, 320, 240, 80, 30},
};

class FilmReading : public films::AviTest, public ::testing::WithParamInterface<FilmKind> {
protected:
  void SetUp() override {
    // Runs before the skip, because TearDown is called for skipped tests too and its AVIFileExit
    // needs a matching AVIFileInit.
    films::AviTest::SetUp();
    if (!support::canWriteFilm(kind().codec)) GTEST_SKIP() << "no encoder for this codec here";
  }

  FilmKind kind() const { return GetParam(); }
  std::string path() const { return films::film(GetParam()); }

  // The frame number painted on the frame at `position`, -1 when there is no frame.
  static int numberAt(const films::OpenFilm &film, long position) {
    const BITMAPINFOHEADER *dib = film.frame(position);
    return dib ? support::readFrameNumber(films::pictureOf(dib)) : -1;
  }
};

TEST_P(FilmReading, StreamInfoDescribesTheFilm) {
  films::OpenFilm film(path());
  ASSERT_EQ(film.openResult, AVIERR_OK);
  ASSERT_NE(film.stream, nullptr);
  EXPECT_EQ(film.info.fccType, streamtypeVIDEO);
  EXPECT_EQ(film.info.dwLength, uint32_t(kind().frames));
  EXPECT_EQ(film.info.dwStart, 0u);
  // Asserted first because the next line divides by it. Only the ratio is fixed: 25/1 and
  // 25000/1000 would both pass.
  ASSERT_NE(film.info.dwScale, 0u);
  EXPECT_DOUBLE_EQ(double(film.info.dwRate) / film.info.dwScale, 25.0);
  EXPECT_EQ(film.info.rcFrame.left, 0);
  EXPECT_EQ(film.info.rcFrame.top, 0);
  EXPECT_EQ(film.info.rcFrame.right, kind().width);
  EXPECT_EQ(film.info.rcFrame.bottom, kind().height);
}

TEST_P(FilmReading, FirstAndLastPositionsHoldFirstAndLastFrames) {
  films::OpenFilm film(path());
  ASSERT_NE(film.frames, nullptr);
  EXPECT_EQ(numberAt(film, 0), 1);
  EXPECT_EQ(numberAt(film, kind().frames - 1), kind().frames);
  // Going back to the start after the last frame checks that the decoder rewinds.
  EXPECT_EQ(numberAt(film, 0), 1);
}

TEST_P(FilmReading, PositionsOutsideTheStreamGiveNoFrame) {
  films::OpenFilm film(path());
  ASSERT_NE(film.frames, nullptr);
  // Both ends are tried just outside the range and far outside it; frames itself is the first
  // position past the end.
  for (long position : {-1L, -1000L, long(kind().frames), long(kind().frames) + 1, 1L << 30})
    EXPECT_EQ(film.frame(position), nullptr) << "position " << position;
  // The decoder is still usable afterwards.
  EXPECT_EQ(numberAt(film, 1), 2);
}

TEST_P(FilmReading, FrameHeaderMatchesTheFilm) {
  films::OpenFilm film(path());
  ASSERT_NE(film.frames, nullptr);
  const BITMAPINFOHEADER *dib = film.frame(0);
  ASSERT_NE(dib, nullptr);
  // Palette films keep their 8-bit indices and a full table of 256 colours; every other codec
  // comes out as 24 bits.
  const bool indexed = kind().codec == FilmCodec::Pal8;
  EXPECT_EQ(dib->biSize, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(dib->biWidth, kind().width);
  EXPECT_EQ(dib->biHeight, kind().height); // bottom-up
  EXPECT_EQ(dib->biPlanes, 1);
  EXPECT_EQ(dib->biBitCount, indexed ? 8 : 24);
  EXPECT_EQ(dib->biCompression, gdi::BI_RGB);
  EXPECT_EQ(dib->biClrUsed, indexed ? 256u : 0u);
  // For 320 x 240 at 24 bits this is 960 x 240 = 230400 bytes.
  EXPECT_EQ(dib->biSizeImage, gdi::dibStride(kind().width, dib->biBitCount) * kind().height);
}

TEST_P(FilmReading, EveryPositionHoldsItsOwnFrameInOrder) {
  films::OpenFilm film(path());
  ASSERT_NE(film.frames, nullptr);
  for (long position = 0; position < kind().frames; ++position)
    ASSERT_EQ(numberAt(film, position), position + 1) << "position " << position;
}

TEST_P(FilmReading, RandomAccessAlwaysGivesTheSamePixels) {
  films::OpenFilm film(path());
  ASSERT_NE(film.frames, nullptr);
  const long last = kind().frames - 1;
  const long gop = kind().gop;
  // Forward steps, back steps, the same frame again, jumps across keyframes both ways.
  const std::vector<long> walk = {0,       1,        2,       3,        2,        1, 0,       0,
                                  last,    last - 1, last,    last / 2, last / 2, 5, gop - 1, gop,
                                  gop + 1, gop - 1,  gop - 2, gop + 2,  last - 2, 4, last,    0};
  std::map<long, QByteArray> seen;
  for (long position : walk) {
    // The walk is written for long groups. With a gop of 1, gop - 2 is -1, so such entries are
    // passed over.
    if (position < 0 || position > last) continue;
    const BITMAPINFOHEADER *dib = film.frame(position);
    ASSERT_NE(dib, nullptr) << "position " << position;
    EXPECT_EQ(support::readFrameNumber(films::pictureOf(dib)), position + 1)
        << "position " << position;
    const QByteArray hash = digest(dib);
    // emplace keeps the hash of the first visit and leaves it alone later, so each return to a
    // position is compared with that first one.
    auto [where, first] = seen.emplace(position, hash);
    if (!first) {
      EXPECT_EQ(where->second, hash) << "position " << position << " changed";
    }
  }
}

TEST_P(FilmReading, ReopeningForEachFrameGivesTheSamePixels) {
  const long last = kind().frames - 1;
  QByteArray once;
  {
    // The block closes this film before the second one opens, so the two decoders share nothing.
    films::OpenFilm film(path());
    ASSERT_NE(film.frames, nullptr);
    for (long position : {0L, last / 2, last})
      ASSERT_NE(film.frame(position), nullptr);
    // Reached here by going back from the last frame. For 30 frames that is position 15, asked for
    // after 0, 14 and 29; below, a new decoder goes to it directly, and the pixels must be equal.
    once = digest(film.frame(last / 2 + 1));
  }
  films::OpenFilm again(path());
  ASSERT_NE(again.frames, nullptr);
  ASSERT_NE(again.frame(last / 2 + 1), nullptr);
  // Asks for the same position a second time, so a repeated request must give the same pixels too.
  EXPECT_EQ(digest(again.frame(last / 2 + 1)), once);
}

TEST_P(FilmReading, AFreshDecoderFindsFramesAroundKeyframes) {
  const long frames = kind().frames, gop = kind().gop;
  std::vector<long> positions = {0, 1, frames - 2, frames - 1};
  // Takes six positions on either side of each keyframe: 114 to 126 and 234 to 246 for 260 frames
  // with a gop of 120. Short gops make these ranges overlap, which only repeats some positions.
  for (long keyframe = gop; keyframe < frames; keyframe += gop)
    for (long position = keyframe - 6; position <= keyframe + 6; ++position)
      if (position >= 0 && position < frames) positions.push_back(position);
  for (long position : positions) {
    // Opened anew for each position, so no earlier read can have left the decoder in a helpful
    // place.
    films::OpenFilm film(path());
    ASSERT_NE(film.frames, nullptr);
    EXPECT_EQ(numberAt(film, position), position + 1) << "position " << position;
  }
}

TEST_P(FilmReading, BackwardSweepAcrossAKeyframe) {
  films::OpenFilm film(path());
  ASSERT_NE(film.frames, nullptr);
  // Starts four frames past the first keyframe after the start and goes back up to ten: 124 down
  // to 114 for a gop of 120, 5 down to 0 for a gop of 1.
  const long top = std::min<long>(kind().frames - 1, kind().gop + 4);
  for (long position = top; position >= std::max(0L, top - 10); --position)
    EXPECT_EQ(numberAt(film, position), position + 1) << "position " << position;
}

// As the frame reader does: the film opened again for every frame, the last ones included.
class FreshDecoders : public FilmReading {};

// Opens the film once for each frame, so it runs only on the Reordered films, the longest of which
// has 80 frames.
TEST_P(FreshDecoders, EveryFrameReadsWithAFreshDecoder) {
  for (long position = 0; position < kind().frames; ++position) {
    films::OpenFilm film(path());
    ASSERT_NE(film.frames, nullptr);
    EXPECT_EQ(numberAt(film, position), position + 1) << "position " << position;
  }
}

INSTANTIATE_TEST_SUITE_P(AllFilms, FilmReading, ::testing::ValuesIn(Kinds),
                         [](const auto &test) { return films::nameOf(test.param); });
// nameOf gives codec and size only, and Reordered holds each codec twice at 320x240. The frame
// count and gop keep the names unique, as googletest requires, with endings such as
// 320x240_12_gop5.
std::string reorderedName(const ::testing::TestParamInfo<FilmKind> &test) {
  return films::nameOf(test.param) + "_" + std::to_string(test.param.frames) + "_gop" +
         std::to_string(test.param.gop);
}
INSTANTIATE_TEST_SUITE_P(Reordering, FilmReading, ::testing::ValuesIn(Reordered), reorderedName);
INSTANTIATE_TEST_SUITE_P(Reordering, FreshDecoders, ::testing::ValuesIn(Reordered), reorderedName);

} // namespace

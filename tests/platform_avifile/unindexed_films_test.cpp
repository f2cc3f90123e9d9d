// Films without an index, as an interrupted recording leaves them.
#include "films.h"

#include <QFile>

using namespace avifile;
using films::FilmKind;
using support::FilmCodec;

namespace {

// Gives each codec its own copy of a film with the index removed. The copy matters because the
// film from films::film is shared with other tests, which expect it unchanged.
class UnindexedFilms : public films::AviTest, public ::testing::WithParamInterface<FilmKind> {
protected:
  void SetUp() override {
    films::AviTest::SetUp();
    // A skip in SetUp also keeps the test body from running, so the body can rely on path_ being
    // ready.
    if (!support::canWriteFilm(GetParam().codec)) GTEST_SKIP() << "no encoder for this codec here";
    path_ = films::scratchPath("unindexed_" + films::nameOf(GetParam()) + ".avi");
    // QFile::copy does not overwrite, so a copy left by an earlier run would make it fail.
    QFile::remove(QString::fromStdString(path_));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(films::film(GetParam())),
                            QString::fromStdString(path_)));
    support::removeIndex(path_);
  }
  // Gives the number painted on the frame, or -1 when no frame is returned, which never equals
  // position + 1.
  static int numberAt(const films::OpenFilm &film, long position) {
    const BITMAPINFOHEADER *dib = film.frame(position);
    return dib ? support::readFrameNumber(films::pictureOf(dib)) : -1;
  }
  std::string path_;
};

TEST_P(UnindexedFilms, EveryFrameReadsExactly) {
  const long frames = GetParam().frames;
  {
    films::OpenFilm film(path_);
    ASSERT_NE(film.frames, nullptr);
    // The length must be right even though there is no index to count entries in.
    EXPECT_EQ(film.info.dwLength, uint32_t(frames));
    // Backwards, then forwards, then jumps: each frame is itself.
    for (long position = frames - 1; position >= 0; --position)
      ASSERT_EQ(numberAt(film, position), position + 1) << "position " << position;
    for (long position = 0; position < frames; ++position)
      ASSERT_EQ(numberAt(film, position), position + 1) << "position " << position;
    // For 20 frames these are positions 10, 1, 18 and 0.
    for (long position : {frames / 2, 1L, frames - 2, 0L})
      EXPECT_EQ(numberAt(film, position), position + 1) << "position " << position;
  }
  // A fresh opening for each frame, as the frame reader does.
  for (long position = 0; position < frames; ++position) {
    // Each opening has to find the frames again with no earlier reading in the same handle to help
    // it.
    films::OpenFilm film(path_);
    ASSERT_NE(film.frames, nullptr);
    EXPECT_EQ(numberAt(film, position), position + 1) << "position " << position;
  }
}

// The last three kinds hold 30 frames in groups of 8, so reading backwards crosses several
// keyframes; in the others each frame stands alone.
const FilmKind Kinds[] = {
    {FilmCodec::Mjpeg, 160, 120, 20, 1}, {FilmCodec::Raw24, 160, 120, 20, 1},
    {FilmCodec::Pal8, 160, 120, 20, 1},  {FilmCodec::Mpeg4, 160, 120, 30, 8},
    {FilmCodec::Mpeg2, 160, 120, 30, 8}, {FilmCodec::H264, 160, 120, 30, 8},
};

INSTANTIATE_TEST_SUITE_P(AllCodecs, UnindexedFilms, ::testing::ValuesIn(Kinds),
                         [](const auto &test) { return films::nameOf(test.param); });

} // namespace

// Taking streams of a file and describing them.
#include "films.h"

#include <cstring>

using namespace avifile;
using support::FilmCodec;

namespace {

// Opens a film whose stream 0 is audio and stream 1 is video, the latter 160x120 with 8 frames. A
// test that releases the file itself must set it to nullptr, or TearDown releases it a second
// time.
class Streams : public films::AviTest {
protected:
  void SetUp() override {
    films::AviTest::SetUp();
    path = films::scratchPath("two_streams.avi");
    support::writeAudioFirstFilm(path, 160, 120, 8);
    ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ | OF_SHARE_DENY_WRITE, nullptr), AVIERR_OK);
  }
  void TearDown() override {
    if (file) AVIFileRelease(file);
    films::AviTest::TearDown();
  }
  std::string path;
  PAVIFILE file = nullptr;
};

// A type of 0 matches any stream, and index counts among the streams that match: the video stream
// is index 1 of any type but index 0 of the video type. foundType is read only when found is true.
struct StreamCase {
  const char *name;
  uint32_t type;
  long index;
  bool found;
  uint32_t foundType;
};

TEST_F(Streams, StreamsAreChosenByTypeAndIndex) {
  const StreamCase cases[] = {
      {"first of any type", 0, 0, true, streamtypeAUDIO},
      {"second of any type", 0, 1, true, streamtypeVIDEO},
      {"third of any type", 0, 2, false, 0},
      {"first video", streamtypeVIDEO, 0, true, streamtypeVIDEO},
      {"second video", streamtypeVIDEO, 1, false, 0},
      {"first audio", streamtypeAUDIO, 0, true, streamtypeAUDIO},
      {"first text", streamtypeTEXT, 0, false, 0},
      {"negative index", 0, -1, false, 0},
  };
  for (const StreamCase &c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from a non-null value, so the null expected after a failed call must have been
    // written by the call itself.
    PAVISTREAM stream = reinterpret_cast<PAVISTREAM>(1);
    const long result = AVIFileGetStream(file, &stream, c.type, c.index);
    EXPECT_EQ(result == AVIERR_OK, c.found);
    if (!c.found) {
      EXPECT_EQ(stream, nullptr);
      continue;
    }
    ASSERT_NE(stream, nullptr);
    AVISTREAMINFOA info{};
    ASSERT_EQ(AVIStreamInfo(stream, &info, sizeof info), AVIERR_OK);
    EXPECT_EQ(info.fccType, c.foundType);
    EXPECT_EQ(AVIStreamRelease(stream), 0);
  }
}

TEST_F(Streams, VideoInfoGivesLengthRateAndFrame) {
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
  AVISTREAMINFOA info;
  // The filler makes a field the call leaves unwritten show up as a wrong value instead of a lucky
  // zero.
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_EQ(AVIStreamInfo(stream, &info, sizeof info), AVIERR_OK);
  EXPECT_EQ(info.dwLength, 8u);
  // The frame rate is the quotient of the two fields; neither has a fixed value of its own here.
  EXPECT_EQ(info.dwRate / info.dwScale, 25u);
  // Zero marks samples whose size varies from one to the next, as compressed frames do.
  EXPECT_EQ(info.dwSampleSize, 0u);
  EXPECT_EQ(info.rcFrame.right, 160);
  EXPECT_EQ(info.rcFrame.bottom, 120);
  EXPECT_EQ(info.fccHandler, makeFourCC('M', 'J', 'P', 'G'));
  EXPECT_EQ(info.szName[sizeof info.szName - 1], '\0');
  AVIStreamRelease(stream);
}

// The size argument limits how many bytes are written, so a caller with a shorter structure is not
// overrun. A negative size and null pointers must give an error.
TEST_F(Streams, InfoCopiesNoMoreThanAsked) {
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
  AVISTREAMINFOA info;
  std::memset(&info, 0xAB, sizeof info);
  // Eight bytes cover the two four-byte codes at the start, fccType and fccHandler; dwFlags comes
  // right after them and must keep the filler.
  ASSERT_EQ(AVIStreamInfo(stream, &info, 8), AVIERR_OK);
  EXPECT_EQ(info.fccType, streamtypeVIDEO);
  EXPECT_EQ(info.dwFlags, 0xABABABABu); // untouched
  EXPECT_NE(AVIStreamInfo(stream, &info, -1), AVIERR_OK);
  EXPECT_NE(AVIStreamInfo(stream, nullptr, sizeof info), AVIERR_OK);
  EXPECT_NE(AVIStreamInfo(nullptr, &info, sizeof info), AVIERR_OK);
  AVIStreamRelease(stream);
}

// The stream must keep what it needs of the film alive by itself: the decoder is opened and read
// after the file handle has gone.
TEST_F(Streams, StreamsOutliveTheirFile) {
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
  AVIFileRelease(file);
  // Keeps TearDown from releasing the file again.
  file = nullptr;
  PGETFRAME frames = AVIStreamGetFrameOpen(stream, nullptr);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(support::readFrameNumber(films::pictureOf(
                static_cast<const BITMAPINFOHEADER *>(AVIStreamGetFrame(frames, 6)))),
            7);
  AVIStreamGetFrameClose(frames);
  AVIStreamRelease(stream);
}

// Both decoders share one stream but run in opposite directions, one from 0 up and two from 7
// down. At step 2 they read positions 2 and 5 and must show numbers 3 and 6, so a read position
// shared through the stream would be noticed.
TEST_F(Streams, TwoDecodersOnOneStreamDoNotDisturbEachOther) {
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
  PGETFRAME one = AVIStreamGetFrameOpen(stream, nullptr);
  PGETFRAME two = AVIStreamGetFrameOpen(stream, nullptr);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  auto number = [](PGETFRAME frames, long position) {
    return support::readFrameNumber(films::pictureOf(
        static_cast<const BITMAPINFOHEADER *>(AVIStreamGetFrame(frames, position))));
  };
  for (long position = 0; position < 8; ++position) {
    EXPECT_EQ(number(one, position), position + 1);
    EXPECT_EQ(number(two, 7 - position), 8 - position);
  }
  AVIStreamGetFrameClose(two);
  AVIStreamGetFrameClose(one);
  AVIStreamRelease(stream);
}

TEST_F(Streams, NullHandlesAreRefused) {
  PAVISTREAM stream = nullptr;
  EXPECT_NE(AVIFileGetStream(nullptr, &stream, 0, 0), AVIERR_OK);
  EXPECT_NE(AVIFileGetStream(file, nullptr, 0, 0), AVIERR_OK);
  EXPECT_EQ(AVIStreamGetFrameOpen(nullptr, nullptr), nullptr);
  EXPECT_EQ(AVIStreamGetFrame(nullptr, 0), nullptr);
  // Returns nothing to check; the call just has to come back without crashing.
  AVIStreamGetFrameClose(nullptr);
}

} // namespace

namespace {

class SharedStream : public films::AviTest {};

// Three decoders are opened in turn on one stream, each closed before the next, reading positions
// 4, 3 and 2. The frames hold palette indices, so if closing a decoder took the colour table with
// it, the next picture would come out in wrong colours.
TEST_F(SharedStream, AColourTableSurvivesASecondDecoder) {
  const std::string path = films::film({FilmCodec::Pal8, 320, 240, 6, 1});
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
  for (int decoder = 0; decoder < 3; ++decoder) {
    SCOPED_TRACE(decoder);
    PGETFRAME frames = AVIStreamGetFrameOpen(stream, nullptr);
    ASSERT_NE(frames, nullptr);
    const long position = 4 - decoder;
    const QImage picture = films::pictureOf(
        static_cast<const BITMAPINFOHEADER *>(AVIStreamGetFrame(frames, position)));
    EXPECT_TRUE(picture == support::framePicture(320, 240, int(position) + 1));
    AVIStreamGetFrameClose(frames);
  }
  AVIStreamRelease(stream);
  AVIFileRelease(file);
}

} // namespace

// Files that are not good AVI films: refused at open, or read without crashing.
#include "films.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

using namespace avifile;
using films::FilmKind;
using support::FilmCodec;

namespace {

// Adds nothing to AviTest, so each test here runs between AVIFileInit and AVIFileExit.
class BadFiles : public films::AviTest {};

// A failed ASSERT returns from this helper only, so the calling test goes on. Truncate matters
// because tests reuse one path for files of different lengths: without it the tail of a longer
// earlier file would stay behind a shorter one.
void writeBytes(const std::string &path, const QByteArray &bytes) {
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives the same empty array as an empty file, so callers that need
// the content check for emptiness.
QByteArray readBytes(const std::string &path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The seed fixes the sequence, so a failure with these bytes comes back on the next run.
QByteArray randomBytes(int size, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char &b : bytes)
    b = char(random.bounded(256));
  return bytes;
}

QByteArray pngBytes() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  support::framePicture(64, 48, 7).save(&buffer, "PNG");
  return bytes;
}

// A RIFF header of another kind of file (a wave sound) followed by garbage.
QByteArray waveBytes() {
  // The explicit length 16 keeps the two zero bytes of the size field; without it the text would
  // end at the first of them and lose "WAVEfmt ".
  QByteArray bytes("RIFF\x24\x10\x00\x00WAVEfmt ", 16);
  return bytes + randomBytes(4096, 3);
}

struct NotAFilm {
  const char *name;
  QByteArray bytes;
};

TEST_F(BadFiles, OnlyAviFilmsOpen) {
  // The last case is a valid RIFF start and no more: its size field, 4, covers just the form type.
  // Its literal is split because "A" is a hex digit, and "\x00AVI " would be read as the single
  // escape \x00A followed by "VI ".
  const NotAFilm cases[] = {
      {"empty", QByteArray()},
      {"random", randomBytes(64 * 1024, 1)},
      {"one byte", QByteArray(1, 'R')},
      {"png", pngBytes()},
      {"wave", waveBytes()},
      {"riff avi header only", QByteArray("RIFF\x04\x00\x00\x00"
                                          "AVI ",
                                          12)},
  };
  for (const NotAFilm &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = films::scratchPath(std::string("bad_") + c.name + ".avi");
    writeBytes(path, c.bytes);
    // Starts as a non-null value that is never used as a pointer, so the null check below proves
    // that a failed open clears the output.
    PAVIFILE file = reinterpret_cast<PAVIFILE>(1);
    EXPECT_NE(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
    EXPECT_EQ(file, nullptr);
  }
  // A refused open must not leave a handle behind.
  EXPECT_EQ(openHandles(), 0);
}

TEST_F(BadFiles, MissingFileDoesNotOpen) {
  PAVIFILE file = nullptr;
  const std::string path = films::scratchPath("nowhere/missing.avi");
  EXPECT_NE(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
  EXPECT_EQ(file, nullptr);
  // A null path and a null output pointer must also come back as errors.
  EXPECT_NE(AVIFileOpenA(&file, nullptr, OF_READ, nullptr), AVIERR_OK);
  EXPECT_NE(AVIFileOpenA(nullptr, path.c_str(), OF_READ, nullptr), AVIERR_OK);
}

// The content decides, not the extension: these are films in other containers under an .avi name.
TEST_F(BadFiles, FilmsOfOtherContainersNamedAviAreRefused) {
  for (const char *muxer : {"mp4", "matroska", "mov"}) {
    SCOPED_TRACE(muxer);
    const std::string path = films::scratchPath(std::string("really_") + muxer + ".avi");
    support::writeFilmAs(path, muxer, FilmCodec::Mpeg4, 160, 120, 5, 12);
    PAVIFILE file = reinterpret_cast<PAVIFILE>(1);
    EXPECT_NE(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
    EXPECT_EQ(file, nullptr);
  }
}

// Every frame either comes out as itself or not at all.
void readEverywhere(const std::string &path, long frames) {
  PAVIFILE file = nullptr;
  // Refusing a damaged film is a correct outcome, so this is no failure.
  if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) != AVIERR_OK) return;
  PAVISTREAM stream = nullptr;
  if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == AVIERR_OK) {
    // Zeroed first, because the result of the next call is not checked: if it fails and writes
    // nothing, the length is 0.
    AVISTREAMINFOA info{};
    AVIStreamInfo(stream, &info, sizeof info);
    if (PGETFRAME decoder = AVIStreamGetFrameOpen(stream, nullptr)) {
      const long length = long(info.dwLength);
      // Mixes the length the damaged file reports with the count of the whole film, so some
      // positions may lie past the end. With length 15 and 30 frames the order is 0, 14, 15, 1,
      // 29, 5, 0, which jumps both ways and ends with a rewind.
      for (long position : {0L, length - 1, frames / 2, 1L, frames - 1, length / 3, 0L}) {
        const void *dib = AVIStreamGetFrame(decoder, position);
        if (!dib) continue;
        const int number =
            support::readFrameNumber(films::pictureOf(static_cast<const BITMAPINFOHEADER *>(dib)));
        // A lossy codec may show a damaged last frame; a readable number must be right.
        if (number >= 0) {
          EXPECT_EQ(number, position + 1) << "position " << position;
        }
      }
      // The plain forward sweep checks nothing but survival, so its results are dropped.
      for (long position = 0; position < length; ++position)
        AVIStreamGetFrame(decoder, position);
      AVIStreamGetFrameClose(decoder);
    }
    AVIStreamRelease(stream);
  }
  AVIFileRelease(file);
}

// The last two numbers are the frame count and the gop. With a gop of 1 each frame stands alone;
// the Mpeg4 film has long groups, where damage to one frame can reach the ones after it.
const FilmKind Damaged[] = {
    {FilmCodec::Mjpeg, 320, 240, 30, 1},
    {FilmCodec::Raw24, 320, 240, 30, 1},
    {FilmCodec::Pal8, 320, 240, 30, 1},
    {FilmCodec::Mpeg4, 320, 240, 260, 120},
};

TEST_F(BadFiles, FilmsCutShortNeverCrash) {
  for (const FilmKind &kind : Damaged) {
    const QByteArray whole = readBytes(films::film(kind));
    // Without this an unreadable source film would turn every cut into an empty file and the test
    // would pass for nothing.
    ASSERT_FALSE(whole.isEmpty());
    // The cuts run from a file that keeps 2% of its bytes, little more than its start, to one that
    // lacks only the last 0.1%.
    for (double fraction : {0.02, 0.3, 0.5, 0.77, 0.999}) {
      SCOPED_TRACE(films::nameOf(kind) + " cut at " + std::to_string(fraction));
      const std::string path = films::scratchPath("cut.avi");
      writeBytes(path, whole.left(qsizetype(whole.size() * fraction)));
      readEverywhere(path, kind.frames);
    }
  }
  EXPECT_EQ(openHandles(), 0);
}

// Raw frames all take the same space, 320 x 240 x 3 = 230400 bytes, so half the file holds about
// the first 15 of 30 frames. Positions 0, 2 and 5 lie well before the cut, 28 and 29 well after
// it.
TEST_F(BadFiles, FramesPastTheCutGiveNoFrame) {
  const FilmKind kind{FilmCodec::Raw24, 320, 240, 30, 1};
  const QByteArray whole = readBytes(films::film(kind));
  const std::string path = films::scratchPath("half.avi");
  writeBytes(path, whole.left(whole.size() / 2));
  films::OpenFilm film(path);
  ASSERT_EQ(film.openResult, AVIERR_OK);
  ASSERT_NE(film.frames, nullptr);
  EXPECT_EQ(support::readFrameNumber(films::pictureOf(film.frame(0))), 1);
  EXPECT_EQ(support::readFrameNumber(films::pictureOf(film.frame(5))), 6);
  EXPECT_EQ(film.frame(kind.frames - 1), nullptr);
  EXPECT_EQ(film.frame(kind.frames - 2), nullptr);
  // Back before the cut after failing past it.
  EXPECT_EQ(support::readFrameNumber(films::pictureOf(film.frame(2))), 3);
}

TEST_F(BadFiles, FilmsWithOverwrittenBytesNeverCrash) {
  for (const FilmKind &kind : Damaged) {
    QByteArray bytes = readBytes(films::film(kind));
    const QByteArray noise = randomBytes(4096, 9);
    // Each block replaces as many bytes as it brings, so the file keeps its size and the data
    // between the blocks keeps its offsets. All four blocks land in the same copy.
    for (double fraction : {0.1, 0.4, 0.6, 0.9})
      bytes.replace(qsizetype(bytes.size() * fraction), noise.size(), noise);
    SCOPED_TRACE(films::nameOf(kind));
    const std::string path = films::scratchPath("overwritten.avi");
    writeBytes(path, bytes);
    readEverywhere(path, kind.frames);
  }
  EXPECT_EQ(openHandles(), 0);
}

TEST_F(BadFiles, AudioFirstFilmGivesNoPicturesFromItsFirstStream) {
  const std::string path = films::scratchPath("audio_first.avi");
  support::writeAudioFirstFilm(path, 160, 120, 10);
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
  PAVISTREAM first = nullptr;
  // Type 0 asks for stream 0 of any kind, which is the audio stream here.
  ASSERT_EQ(AVIFileGetStream(file, &first, 0, 0), AVIERR_OK);
  AVISTREAMINFOA info{};
  ASSERT_EQ(AVIStreamInfo(first, &info, sizeof info), AVIERR_OK);
  EXPECT_EQ(info.fccType, streamtypeAUDIO);
  EXPECT_EQ(AVIStreamGetFrameOpen(first, nullptr), nullptr);

  // The video stream behind it still reads.
  PAVISTREAM video = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &video, streamtypeVIDEO, 0), AVIERR_OK);
  PGETFRAME frames = AVIStreamGetFrameOpen(video, nullptr);
  ASSERT_NE(frames, nullptr);
  // Position 0 must show 1 and position 9 must show 10; position 4 then makes the decoder go back.
  for (long position : {0L, 9L, 4L})
    EXPECT_EQ(support::readFrameNumber(films::pictureOf(
                  static_cast<const BITMAPINFOHEADER *>(AVIStreamGetFrame(frames, position)))),
              position + 1);
  // The decoder goes before its stream and both streams before the file; the count below then
  // proves that nothing is still held.
  AVIStreamGetFrameClose(frames);
  AVIStreamRelease(video);
  AVIStreamRelease(first);
  AVIFileRelease(file);
  EXPECT_EQ(openHandles(), 0);
}

} // namespace

// Films whose headers claim what the file does not hold: frame counts and frame sizes.
#include "films.h"

#include <QFile>

using namespace avifile;
using films::FilmKind;
using support::FilmCodec;

namespace {

// Tests patch headers in place, so they work on copies: the films from films::film are shared by
// the whole run and must stay intact.
class DamagedHeaders : public films::AviTest {
protected:
  // A copy of a small film, to be damaged.
  static std::string copyOf(const FilmKind &kind, const std::string &name) {
    const std::string path = films::scratchPath(name);
    // QFile::copy does not overwrite, and the loops below reuse one name, so the earlier copy has
    // to go first.
    QFile::remove(QString::fromStdString(path));
    EXPECT_TRUE(
        QFile::copy(QString::fromStdString(films::film(kind)), QString::fromStdString(path)));
    return path;
  }
};

const FilmKind Small{FilmCodec::Mjpeg, 64, 48, 10, 1};

// When indexed is false the index is removed as well, so the true count cannot be taken from it.
struct CountCase {
  const char *name;
  uint32_t claimed;
  bool indexed;
};

TEST_F(DamagedHeaders, FrameCountIsNeverMoreThanTheFileHolds) {
  const CountCase cases[] = {
      {"2^31 - 1, indexed", 2147483647u, true},
      {"2^32 - 1, indexed", 4294967295u, true},
      {"2^31 - 1, no index", 2147483647u, false},
      {"2^32 - 1, no index", 4294967295u, false},
  };
  // 2^31 - 1 is the largest signed 32-bit value and 2^32 - 1 turns into -1 when read as signed.
  // Both must come down to the 10 frames present: position 9 shows number 10 and position 10 gives
  // nothing.
  for (const CountCase &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = copyOf(Small, "claims.avi");
    support::patchFrameCount(path, c.claimed);
    if (!c.indexed) support::removeIndex(path);
    films::OpenFilm film(path);
    ASSERT_EQ(film.openResult, AVIERR_OK);
    ASSERT_NE(film.frames, nullptr);
    EXPECT_EQ(film.info.dwLength, uint32_t(Small.frames));
    EXPECT_EQ(support::readFrameNumber(films::pictureOf(film.frame(Small.frames - 1))),
              Small.frames);
    EXPECT_EQ(film.frame(Small.frames), nullptr);
  }
}

// The smaller number wins in this direction too: the file holds 10 frames, but with a claim of 4
// the last position is 3, and position 4 gives nothing.
TEST_F(DamagedHeaders, AShorterClaimStillHolds) {
  const std::string path = copyOf(Small, "claims_less.avi");
  support::patchFrameCount(path, 4);
  films::OpenFilm film(path);
  EXPECT_EQ(film.info.dwLength, 4u);
  EXPECT_EQ(film.frame(4), nullptr);
}

struct SizeCase {
  const char *name;
  int32_t width, height;
  bool refused;
};

TEST_F(DamagedHeaders, GiantFrameSizesAreRefusedBeforeDecoding) {
  // At 24 bits, 16000 x 16000 would need 768,000,000 bytes for one frame. The last case shows that
  // the limit is inclusive: a side of exactly MaxFrameSide is accepted.
  const SizeCase cases[] = {
      {"16000 x 16000", 16000, 16000, true},     {"wide", MaxFrameSide + 1, 48, true},
      {"tall", 64, MaxFrameSide + 1, true},      {"negative width", -64, 48, true},
      {"largest side", MaxFrameSide, 48, false},
  };
  for (FilmCodec codec : {FilmCodec::Pal8, FilmCodec::Raw24}) {
    for (const SizeCase &c : cases) {
      SCOPED_TRACE(std::string(support::filmCodecName(codec)) + " " + c.name);
      const std::string path = copyOf({codec, 64, 48, 3, 1}, "giant.avi");
      support::patchFrameSize(path, c.width, c.height);
      PAVIFILE file = nullptr;
      // The file itself still opens; the refusal comes from the stream calls. They are made by
      // hand here because OpenFilm drops the result of AVIStreamInfo, which this test needs.
      ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
      PAVISTREAM stream = nullptr;
      ASSERT_EQ(AVIFileGetStream(file, &stream, 0, 0), AVIERR_OK);
      AVISTREAMINFOA info{};
      EXPECT_EQ(AVIStreamInfo(stream, &info, sizeof info) != AVIERR_OK, c.refused);
      PGETFRAME frames = AVIStreamGetFrameOpen(stream, nullptr);
      EXPECT_EQ(frames == nullptr, c.refused);
      if (frames) AVIStreamGetFrameClose(frames);
      AVIStreamRelease(stream);
      AVIFileRelease(file);
    }
  }
  EXPECT_EQ(openHandles(), 0);
}

} // namespace

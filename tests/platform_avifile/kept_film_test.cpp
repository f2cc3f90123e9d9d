// The film kept open for a moment after its release: frame-exact whatever the order of the
// readings, a fresh reading of a file changed on disk, and no descriptor left behind.
#include "films.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>

using namespace avifile;
using films::FilmKind;
using support::FilmCodec;

namespace {

// Descriptors of this process open on `path`, also once it is deleted.
int descriptorsOn(const std::string &path) {
  const QString target = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  int n = 0;
  const QDir fds("/proc/self/fd");
  for (const QString &entry : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
    const QString link = QFile::symLinkTarget(fds.filePath(entry));
    if (link == target || link == target + " (deleted)") ++n;
  }
  return n;
}

struct Reading {
  long length = -1; // -1: the film could not be opened
  int number = -1;  // painted on the frame read, -1 for none
  int width = 0;
};

// As the frame reader does: the library, the film, its stream and a decoder for one frame,
// all released again.
Reading readOnce(const std::string &path, long position) {
  AVIFileInit();
  Reading r;
  {
    films::OpenFilm film(path);
    if (film.openResult == AVIERR_OK && film.frames) {
      r.length = long(film.info.dwLength);
      if (const BITMAPINFOHEADER *dib = film.frame(position)) {
        r.number = support::readFrameNumber(films::pictureOf(dib));
        r.width = dib->biWidth;
      }
    }
  }
  AVIFileExit();
  return r;
}

class KeptFilm : public ::testing::Test {
protected:
  void SetUp() override { closeKeptFilm(); }
  void TearDown() override { closeKeptFilm(); }

  // A copy of a shared film that the test may change.
  static std::string copyOf(const FilmKind &kind, const std::string &name) {
    const std::string path = films::scratchPath(name);
    QFile::remove(QString::fromStdString(path));
    EXPECT_TRUE(
        QFile::copy(QString::fromStdString(films::film(kind)), QString::fromStdString(path)));
    return path;
  }
};

const FilmKind LongGops[] = {
    {FilmCodec::Mjpeg, 160, 120, 40, 1},
    {FilmCodec::Mpeg4, 160, 120, 130, 60},
    {FilmCodec::Mpeg2, 160, 120, 70, 30},
    {FilmCodec::H264, 160, 120, 130, 60},
};

class KeptFilmOrders : public KeptFilm, public ::testing::WithParamInterface<FilmKind> {};

TEST_P(KeptFilmOrders, EveryOrderOfReadingsGivesEachFrame) {
  const FilmKind kind = GetParam();
  if (!support::canWriteFilm(kind.codec)) GTEST_SKIP() << "no encoder for this codec here";
  const std::string path = films::film(kind);
  const long last = kind.frames - 1, gop = kind.gop;
  std::vector<long> order;
  for (long p = 0; p <= last; ++p) // forward through every GOP
    order.push_back(p);
  for (long p = last; p >= 0; p -= 3) // backward, across keyframes
    order.push_back(p);
  for (long p : {gop - 1, gop, gop - 1, gop + 1, gop - 2, 0L, last, last - 1, gop + 5, gop + 4})
    order.push_back(std::clamp(p, 0L, last));
  std::mt19937 random(15);
  for (int i = 0; i < 30; ++i)
    order.push_back(long(random() % uint32_t(kind.frames)));
  for (long position : order) {
    const Reading r = readOnce(path, position);
    ASSERT_EQ(r.length, kind.frames);
    ASSERT_EQ(r.number, position + 1) << "position " << position;
  }
}

INSTANTIATE_TEST_SUITE_P(Films, KeptFilmOrders, ::testing::ValuesIn(LongGops),
                         [](const auto &test) { return films::nameOf(test.param); });

TEST_F(KeptFilm, TwoFilmsAlternatedGiveEachTheirOwnFrames) {
  const FilmKind a{FilmCodec::Mpeg4, 160, 120, 130, 60}, b{FilmCodec::Mjpeg, 320, 240, 40, 1};
  const std::string pathA = films::film(a), pathB = films::film(b);
  for (long step = 0; step < 40; ++step) {
    const long pa = (step * 7) % a.frames, pb = 39 - step;
    const Reading ra = readOnce(pathA, pa), rb = readOnce(pathB, pb);
    ASSERT_EQ(ra.number, pa + 1);
    ASSERT_EQ(ra.width, 160);
    ASSERT_EQ(rb.number, pb + 1);
    ASSERT_EQ(rb.width, 320);
  }
  // Opening B closed A.
  EXPECT_EQ(descriptorsOn(pathA), 0);
  EXPECT_EQ(descriptorsOn(pathB), 1);
}

TEST_F(KeptFilm, ClosedWhenAnotherFilmIsOpenedOrAtTheEndOfItsTime) {
  const std::string first = copyOf({FilmCodec::Mpeg4, 160, 120, 130, 60}, "first.avi");
  const std::string second = copyOf({FilmCodec::Mjpeg, 160, 120, 40, 1}, "second.avi");
  ASSERT_EQ(readOnce(first, 70).number, 71);
  EXPECT_EQ(descriptorsOn(first), 1);
  // A name that opens nothing leaves it.
  EXPECT_EQ(readOnce(films::scratchPath("absent.avi"), 0).length, -1);
  EXPECT_EQ(descriptorsOn(first), 1);
  ASSERT_EQ(readOnce(second, 3).number, 4);
  EXPECT_EQ(descriptorsOn(first), 0);
  EXPECT_EQ(descriptorsOn(second), 1);
  // Nothing reads it within its time: the window thread's loop closes it.
  QTest::qWait(FilmKeptFor + 400);
  EXPECT_EQ(descriptorsOn(second), 0);
  EXPECT_FALSE(keptFilmOpen());
}

TEST_F(KeptFilm, AFilmReplacedBetweenTwoReadingsIsReadAfresh) {
  const std::string path = copyOf({FilmCodec::Mpeg4, 160, 120, 130, 60}, "replaced.avi");
  const std::string bigger = films::film({FilmCodec::Mjpeg, 320, 240, 40, 1});
  ASSERT_EQ(readOnce(path, 80).width, 160);
  // Renamed over: another inode.
  const std::string next = films::scratchPath("replacement.avi");
  QFile::remove(QString::fromStdString(next));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(bigger), QString::fromStdString(next)));
  ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
  Reading r = readOnce(path, 20);
  EXPECT_EQ(r.length, 40);
  EXPECT_EQ(r.width, 320);
  EXPECT_EQ(r.number, 21);
  EXPECT_EQ(descriptorsOn(path), 1);
}

TEST_F(KeptFilm, AFilmRewrittenInPlaceWithTheSameSizeIsReadAfresh) {
  const std::string path = copyOf({FilmCodec::Mjpeg, 160, 120, 40, 1}, "rewritten.avi");
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_EQ(readOnce(path, 30).number, 31);
  // Same inode and size; only the modification time tells, by a nanosecond.
  support::patchFrameCount(path, 20);
  timespec times[2] = {before.st_atim, before.st_mtim};
  times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  const Reading r = readOnce(path, 30);
  EXPECT_EQ(r.length, 20);
  EXPECT_EQ(r.number, -1);
  EXPECT_EQ(readOnce(path, 19).number, 20);
}

TEST_F(KeptFilm, AFilmDeletedBetweenTwoReadingsCannotBeOpenedAndIsLetGo) {
  const std::string path = copyOf({FilmCodec::Mpeg4, 160, 120, 130, 60}, "deleted.avi");
  ASSERT_EQ(readOnce(path, 10).number, 11);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  AVIFileInit();
  PAVIFILE file = nullptr;
  EXPECT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_FILEOPEN);
  EXPECT_EQ(file, nullptr);
  AVIFileExit();
  EXPECT_EQ(descriptorsOn(path), 0);
  EXPECT_FALSE(keptFilmOpen());
}

} // namespace

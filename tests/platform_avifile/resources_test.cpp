// Opening and closing films many times leaves nothing behind.
#include "films.h"

#include "platform/gdi/device_context.h"

#include <QDir>

using namespace avifile;
using films::FilmKind;
using support::FilmCodec;

namespace {

// Counts the entries of /proc/self/fd. System is needed to list links to things such as pipes and
// sockets. Reading the folder can itself hold a descriptor, so compare two results of this
// function and do not rely on one absolute number.
int openDescriptors() {
  return int(QDir("/proc/self/fd")
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                 .size());
}

class Resources : public ::testing::Test {};

// Checks differences from the starting count, so initialisations made elsewhere in the process do
// not matter.
TEST_F(Resources, InitAndExitAreCounted) {
  const int before = initCount();
  AVIFileInit();
  AVIFileInit();
  EXPECT_EQ(initCount(), before + 2);
  AVIFileExit();
  EXPECT_EQ(initCount(), before + 1);
  AVIFileExit();
  EXPECT_EQ(initCount(), before);
}

TEST_F(Resources, HundredsOfReadingCyclesLeakNothing) {
  const FilmKind kinds[] = {
      {FilmCodec::Mjpeg, 320, 240, 30, 1},
      {FilmCodec::Pal8, 320, 240, 30, 1},
      {FilmCodec::Mpeg4, 320, 240, 260, 120},
  };
  for (const FilmKind &kind : kinds)
    films::film(kind); // written before counting
  // A film kept from an earlier test would hold a descriptor and raise the baseline.
  closeKeptFilm();
  const int descriptors = openDescriptors();
  const int handles = openHandles();
  const int inits = initCount();
  const int contexts = gdi::openDeviceContexts();
  for (int cycle = 0; cycle < 300; ++cycle) {
    const FilmKind &kind = kinds[cycle % 3];
    AVIFileInit();
    {
      // The inner block releases the film before AVIFileExit is called.
      films::OpenFilm film(films::film(kind));
      ASSERT_NE(film.frames, nullptr);
      // Cycle 31 uses kind 1 with 30 frames: 217 % 30 is position 7, so the painted number must be
      // 8.
      const long position = (cycle * 7) % kind.frames;
      ASSERT_EQ(support::readFrameNumber(films::pictureOf(film.frame(position))), position + 1);
    }
    AVIFileExit();
  }
  // The last film stays open for a moment after its release.
  EXPECT_TRUE(keptFilmOpen());
  // Without this the kept film would still hold its descriptor when the counts are compared.
  closeKeptFilm();
  EXPECT_EQ(openDescriptors(), descriptors);
  EXPECT_EQ(openHandles(), handles);
  EXPECT_EQ(initCount(), inits);
  EXPECT_EQ(gdi::openDeviceContexts(), contexts);
}

// File, stream and decoder each add one handle, and releasing them in reverse order takes the
// count back one step at a time.
TEST_F(Resources, EveryHandleIsCounted) {
  AVIFileInit();
  const int before = openHandles();
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, films::film({FilmCodec::Mjpeg, 320, 240, 30, 1}).c_str(), OF_READ,
                         nullptr),
            AVIERR_OK);
  EXPECT_EQ(openHandles(), before + 1);
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &stream, 0, 0), AVIERR_OK);
  EXPECT_EQ(openHandles(), before + 2);
  PGETFRAME frames = AVIStreamGetFrameOpen(stream, nullptr);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(openHandles(), before + 3);
  AVIStreamGetFrameClose(frames);
  EXPECT_EQ(openHandles(), before + 2);
  AVIStreamRelease(stream);
  EXPECT_EQ(openHandles(), before + 1);
  AVIFileRelease(file);
  EXPECT_EQ(openHandles(), before);
  AVIFileExit();
}

} // namespace

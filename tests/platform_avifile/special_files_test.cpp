// Names that are not regular files are refused at once, without waiting on them.
#include "films.h"

#include <QDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace avifile;

namespace {

class SpecialFiles : public films::AviTest {};

// Opens `path` on another thread. Should the open wait on a FIFO, its other end is opened
// and closed after a deadline so that the test fails instead of hanging.
long openWithDeadline(const std::string &path, bool fifo) {
  auto opening = std::async(std::launch::async, [path] {
    PAVIFILE file = reinterpret_cast<PAVIFILE>(1);
    const long result = AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr);
    if (result == AVIERR_OK && file) AVIFileRelease(file);
    EXPECT_EQ(result == AVIERR_OK, file != nullptr);
    return result;
  });
  if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "opening " << path << " waits";
    if (fifo) {
      const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
    }
  }
  return opening.get();
}

TEST_F(SpecialFiles, OnlyRegularFilesOpen) {
  const std::string fifo = films::scratchPath("fifo.avi");
  ::unlink(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = films::scratchPath("folder.avi");
  QDir().mkpath(QString::fromStdString(folder));
  EXPECT_EQ(openWithDeadline(fifo, true), AVIERR_FILEOPEN);
  EXPECT_EQ(openWithDeadline(folder, false), AVIERR_FILEOPEN);
  EXPECT_EQ(openWithDeadline("/dev/null", false), AVIERR_FILEOPEN);
  EXPECT_EQ(openWithDeadline("/dev/zero", false), AVIERR_FILEOPEN);
  // A regular file read through the same path still opens.
  EXPECT_EQ(openWithDeadline(films::film({support::FilmCodec::Mjpeg, 64, 48, 3, 1}), false),
            AVIERR_OK);
  ::unlink(fifo.c_str());
  EXPECT_EQ(openHandles(), 0);
}

} // namespace

/*
 * Reads a regular file into memory in one call. The file is opened first and then examined through
 * its descriptor, so the type and size checks apply to the very file that is read. Only then is a
 * buffer of the reported size allocated and filled.
 */
#include "platform/jpeg/picture_file.h"

#include "platform/jpeg/picture_limits.h"
#include "platform/rtl/errors.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jpeg {
namespace {

[[noreturn]] void raiseOpenError(const QString &fileName, const QString &reason) {
  throw rtl::Exception(
      QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason).toStdString());
}

QString systemReason(int code) {
  return QString::fromLocal8Bit(std::strerror(code));
}

// Closes the descriptor on every way out, exceptions included. Copying is disabled so that it is
// closed only once.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

} // namespace

QByteArray readPictureFile(const QString &fileName) {
  // Non-blocking, so that opening a FIFO returns at once; it is refused below.
  FileDescriptor file(::open(QFile::encodeName(fileName).constData(),
                             O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) raiseOpenError(fileName, systemReason(errno));
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) raiseOpenError(fileName, systemReason(errno));
  // Opening a directory read-only succeeds, so it has to be refused explicitly.
  if (S_ISDIR(info.st_mode)) raiseOpenError(fileName, systemReason(EISDIR));
  if (!S_ISREG(info.st_mode)) raiseOpenError(fileName, QStringLiteral("Not a regular file"));
  if (info.st_size > kMaxPictureFileBytes) raiseOpenError(fileName, systemReason(EFBIG));

  QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
  qsizetype done = 0;
  // read may return fewer bytes than asked, so the loop continues from done; an interrupted call
  // is simply repeated. Bytes appended after fstat are not read.
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw rtl::Exception("Stream read error");
    if (n == 0) break; // the file shrank meanwhile: what was read is the file
    done += n;
  }
  bytes.truncate(done);
  return bytes;
}

} // namespace jpeg

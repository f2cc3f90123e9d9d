#include "platform/rtl/text_file.h"

#include "platform/rtl/errors.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {
namespace {

// Closes the descriptor on scope exit unless released.
class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

private:
  int fd_;
};

[[noreturn]] void raiseErrno(int err) {
  RaiseIoError(IoCodeFromErrno(err));
}

// Opening with O_CREAT fails with ENOENT only for a missing folder of the path.
[[noreturn]] void raiseCreateErrno(int err) {
  RaiseIoError(err == ENOENT ? 3 : IoCodeFromErrno(err));
}

// Cuts text into lines as it comes, keeping no more than the lines wanted.
class LineSplitter {
public:
  LineSplitter(int maxLines, qsizetype maxLineBytes)
      : maxLines_(maxLines), maxLineBytes_(maxLineBytes) {}

  // Takes the next bytes; false once no more are wanted.
  bool take(const char *data, qsizetype size) {
    for (qsizetype i = 0; i < size && !done_; ++i) {
      const char c = data[i];
      if (c == EndOfText) {
        done_ = true;
        break;
      }
      if (c == '\n') {
        if (line_.endsWith('\r')) line_.chop(1);
        end();
        continue;
      }
      line_.append(c);
      open_ = true;
      // A CR may still be followed by its LF.
      if (line_.size() > maxLineBytes_ + (c == '\r' ? 1 : 0)) RaiseIoError(106);
    }
    return !done_;
  }

  QList<QByteArray> finish() {
    if (open_ && lines_.size() < maxLines_) end();
    return std::move(lines_);
  }

private:
  static constexpr char EndOfText = 26;

  void end() {
    if (line_.size() > maxLineBytes_) RaiseIoError(106);
    if (lines_.size() < maxLines_) lines_.append(line_);
    line_.clear();
    open_ = false;
    if (lines_.size() >= maxLines_) done_ = true;
  }

  const int maxLines_;
  const qsizetype maxLineBytes_;
  QList<QByteArray> lines_;
  QByteArray line_;
  bool open_ = false; // bytes of a line not yet ended
  bool done_ = false;
};

} // namespace

std::string IoErrorText(int code) {
  switch (code) {
  case 2:
    return "File not found";
  case 3:
    return "Invalid filename";
  case 4:
    return "Too many open files";
  case 5:
    return "File access denied";
  case 100:
    return "Read beyond end of file";
  case 101:
    return "Disk full";
  case 106:
    return "Invalid numeric input";
  default:
    return "I/O error " + std::to_string(code);
  }
}

int IoCodeFromErrno(int err) {
  switch (err) {
  case ENOENT:
    return 2;
  case ENOTDIR:
    return 3;
  case EMFILE:
  case ENFILE:
    return 4;
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR:
    return 5;
  case ENOSPC:
    return 101;
  default:
    return err;
  }
}

void RaiseIoError(int code) {
  throw EInOutError(code, IoErrorText(code));
}

QList<QByteArray> ReadTextLines(const QString &path, int maxLines, qsizetype maxLineBytes) {
  const QByteArray name = QFile::encodeName(path);
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) raiseErrno(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) raiseErrno(errno);
  if (!S_ISREG(st.st_mode)) RaiseIoError(5);
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  LineSplitter lines(maxLines, maxLineBytes);
  char buf[16384];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buf, sizeof buf);
    if (got < 0) {
      if (errno == EINTR) continue;
      raiseErrno(errno);
    }
    if (got == 0 || !lines.take(buf, got)) break;
  }
  return lines.finish();
}

QList<QByteArray> SplitTextLines(const QByteArray &bytes, int maxLines, qsizetype maxLineBytes) {
  LineSplitter lines(maxLines, maxLineBytes);
  lines.take(bytes.constData(), bytes.size());
  return lines.finish();
}

void WriteFileSafely(const QString &path, const QByteArray &bytes, const WriteFunction &write,
                     Durability durability) {
  const bool synced = durability == Durability::Synced;
  const QFileInfo info(path);
  if (path.isEmpty() || info.fileName().isEmpty()) RaiseIoError(3);
  const QByteArray target = QFile::encodeName(path);
  // A file we may not write stays as it is, though the folder would let us replace it.
  if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
    raiseErrno(errno);

  // A fresh name beside the target, created exclusively so the umask applies.
  static std::atomic<unsigned> counter{0};
  QByteArray temp;
  int rawFd = -1;
  for (int attempt = 0; rawFd < 0; ++attempt) {
    temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) +
           ".tmp" + QByteArray::number(static_cast<qlonglong>(::getpid())) + "-" +
           QByteArray::number(counter++);
    rawFd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (rawFd < 0 && (errno != EEXIST || attempt >= 100)) raiseCreateErrno(errno);
  }
  Fd fd(rawFd);
  auto fail = [&](int err) {
    if (fd.get() >= 0) ::close(fd.release());
    ::unlink(temp.constData());
    raiseErrno(err);
  };

  struct stat old {};
  if (::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(fd.get(), old.st_mode & 07777);

  const char *data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  while (left > 0) {
    const ssize_t put = write ? write(fd.get(), data, left) : ::write(fd.get(), data, left);
    if (put < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (put == 0) fail(ENOSPC);
    data += put;
    left -= static_cast<size_t>(put);
  }
  if (synced && ::fsync(fd.get()) != 0 && errno != EINVAL) fail(errno);
  if (::close(fd.release()) != 0) fail(errno);
  if (::rename(temp.constData(), target.constData()) != 0) fail(errno);

  if (!synced) return;
  // Best effort: make the rename itself durable.
  const QByteArray folder = QFile::encodeName(info.absolutePath());
  Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

} // namespace rtl

/*
 * Supplies a regular file's bytes to FFmpeg through read and seek callbacks on one descriptor.
 * Opening checks the descriptor itself, records the file's identity from it, and only then builds
 * the I/O context. The context holds a raw pointer to the FileSource, which owns both context and
 * descriptor and releases them together.
 */
#include "platform/avifile/file_source.h"

#include "platform/avifile/avifile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace avifile {
namespace {
constexpr int BufferSize = 64 * 1024;

FileIdentity identityFrom(const struct stat &st) {
  return FileIdentity{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size),
                      int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec)};
}
} // namespace

bool identityOf(const std::string &path, FileIdentity *identity) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *identity = identityFrom(st);
  return true;
}

std::unique_ptr<FileSource> FileSource::open(const std::string &path, long *error) {
  *error = AVIERR_FILEOPEN;
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  std::unique_ptr<FileSource> source(new FileSource(fd));
  struct stat st {};
  // Asks the open descriptor, not the path, which could name another file by now. On return the
  // source's destructor closes it, and the error is still AVIERR_FILEOPEN.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  source->identity_ = identityFrom(st);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto *buffer = static_cast<uint8_t *>(av_malloc(BufferSize));
  if (!buffer) return nullptr;
  source->io_ = avio_alloc_context(buffer, BufferSize, 0, source.get(), &FileSource::read, nullptr,
                                   &FileSource::seek);
  if (!source->io_) {
    // Until the context exists, nothing else owns the buffer.
    av_free(buffer);
    return nullptr;
  }
  *error = AVIERR_OK;
  return source;
}

FileSource::~FileSource() {
  // Freed through the context, since FFmpeg may have replaced the buffer first given, and
  // avio_context_free leaves it alone.
  if (io_) av_freep(&io_->buffer);
  avio_context_free(&io_);
  ::close(fd_);
}

int FileSource::read(void *opaque, uint8_t *buffer, int size) {
  const int fd = static_cast<FileSource *>(opaque)->fd_;
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size_t(size));
    if (got > 0) return int(got);
    // FFmpeg expects this code at the end of the file, not a count of 0.
    if (got == 0) return AVERROR_EOF;
    if (errno != EINTR) return AVERROR(errno);
  }
}

int64_t FileSource::seek(void *opaque, int64_t offset, int whence) {
  const int fd = static_cast<FileSource *>(opaque)->fd_;
  // A question about the size, which must not move the position.
  if (whence & AVSEEK_SIZE) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
  }
  // lseek does not know FFmpeg's force flag, so it is masked out.
  const off_t at = ::lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : int64_t(at);
}

} // namespace avifile

#pragma once
// A film's bytes for the demuxer: a regular file opened without blocking and read through
// our own I/O callbacks, so that the file checked is the file read.
#include "platform/avifile/ffmpeg_handles.h"

#include <memory>
#include <string>

namespace avifile {

// What tells one file from another, or from itself rewritten.
struct FileIdentity {
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool operator==(const FileIdentity &) const = default;
};

// The identity of the file `path` names now; false when it names none.
bool identityOf(const std::string &path, FileIdentity *identity);

class FileSource {
public:
  // Opens `path` for reading when it names a regular file; FIFOs, devices and folders are
  // refused without waiting on them. On failure returns null and sets `error`.
  static std::unique_ptr<FileSource> open(const std::string &path, long *error);
  ~FileSource();
  FileSource(const FileSource &) = delete;
  FileSource &operator=(const FileSource &) = delete;

  // Reads from the start of the file; owned by this source.
  AVIOContext *io() const { return io_; }
  // The file as it was when opened.
  const FileIdentity &identity() const { return identity_; }

private:
  explicit FileSource(int fd) : fd_(fd) {}
  static int read(void *opaque, uint8_t *buffer, int size);
  static int64_t seek(void *opaque, int64_t offset, int whence);

  int fd_;
  AVIOContext *io_ = nullptr;
  FileIdentity identity_;
};

} // namespace avifile

#pragma once
// An opened AVI film, shared by the file handle, its streams and their frame decoders.
#include "platform/avifile/avifile.h"
#include "platform/avifile/ffmpeg_handles.h"
#include "platform/avifile/file_source.h"

#include <string>
#include <vector>

namespace avifile {

// Whether a video stream's frame size is one we decode.
bool frameSizeAllowed(const AVCodecParameters *parameters);

class Demuxer {
public:
  // Opens the regular file `path` with the AVI demuxer only; a video stream the file has no
  // index for is read through once, so that its frames can be found and counted. On failure
  // returns null and sets `error`.
  static std::shared_ptr<Demuxer> open(const std::string &path, long *error);

  AVFormatContext *context() const { return context_.get(); }
  const std::string &path() const { return path_; }
  // The file as it was when opened.
  const FileIdentity &identity() const { return identity_; }
  AVStream *stream(int index) const { return context_->streams[index]; }

  // Frames of a video stream, samples of another: what the header claims, but never more
  // than the file holds, and at most 2^31 - 1.
  long length(int index) const;

  // Starts again from the beginning of the film, when it cannot seek there.
  bool reopen();

  // The first colour table met in each stream's packets: the demuxer hands it out once only.
  std::vector<std::vector<uint8_t>> palettes;

  // The reader that moved the read position last; others must seek before reading.
  const void *reader = nullptr;

private:
  explicit Demuxer(std::string path) : path_(std::move(path)) {}
  long openContext(std::unique_ptr<FileSource> &source, ff::InputPtr &context) const;
  void readThrough();
  void keepPalette(const AVPacket *packet);

  std::string path_;
  FileIdentity identity_;
  // Packets of each stream read by readThrough, -1 for streams not read through.
  std::vector<long> packetsRead_;
  // Declared before the context, which reads through it and so must go first.
  std::unique_ptr<FileSource> source_;
  ff::InputPtr context_;
};

} // namespace avifile

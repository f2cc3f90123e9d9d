#pragma once
// An opened AVI film, shared by the file handle, its streams and their frame decoders.
#include "platform/avifile/ffmpeg_handles.h"

#include <string>
#include <vector>

namespace avifile {

class Demuxer {
public:
  // Opens `path` with the AVI demuxer only; on failure returns null and sets `error`.
  static std::shared_ptr<Demuxer> open(const std::string &path, long *error);

  AVFormatContext *context() const { return context_.get(); }
  AVStream *stream(int index) const { return context_->streams[index]; }

  // Starts again from the beginning of the film, for films that cannot seek.
  bool reopen();

  // Whether the film's index lists the packets of the stream, so seeking needs no reading.
  bool indexed(int stream) const {
    return avformat_index_get_entries_count(this->stream(stream)) > 0 && indexed_;
  }

  // The last colour table met in each stream's packets: the demuxer hands it out once only.
  std::vector<std::vector<uint8_t>> palettes;

  // The reader that moved the read position last; others must seek before reading.
  const void *reader = nullptr;

private:
  explicit Demuxer(std::string path) : path_(std::move(path)) {}
  int openContext(ff::InputPtr &context) const;

  std::string path_;
  bool indexed_ = false;
  ff::InputPtr context_;
};

} // namespace avifile

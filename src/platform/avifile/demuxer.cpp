#include "platform/avifile/demuxer.h"

#include "platform/avifile/avifile.h"

namespace avifile {

int Demuxer::openContext(ff::InputPtr &context) const {
  const AVInputFormat *avi = av_find_input_format("avi");
  if (!avi) return AVERROR_DEMUXER_NOT_FOUND;
  AVFormatContext *raw = nullptr;
  const int result = avformat_open_input(&raw, path_.c_str(), avi, nullptr);
  if (result < 0) return result;
  context.reset(raw);
  return 0;
}

std::shared_ptr<Demuxer> Demuxer::open(const std::string &path, long *error) {
  std::shared_ptr<Demuxer> demuxer(new Demuxer(path));
  const int result = demuxer->openContext(demuxer->context_);
  if (result < 0) {
    *error =
        result == AVERROR(ENOENT) || result == AVERROR(EACCES) ? AVIERR_FILEOPEN : AVIERR_BADFORMAT;
    return nullptr;
  }
  *error = AVIERR_OK;
  demuxer->palettes.resize(demuxer->context_->nb_streams);
  demuxer->indexed_ = true;
  for (unsigned i = 0; i < demuxer->context_->nb_streams; ++i)
    if (avformat_index_get_entries_count(demuxer->context_->streams[i]) == 0)
      demuxer->indexed_ = false;
  return demuxer;
}

bool Demuxer::reopen() {
  ff::InputPtr fresh;
  if (openContext(fresh) < 0 || fresh->nb_streams != context_->nb_streams) return false;
  context_ = std::move(fresh);
  reader = nullptr;
  return true;
}

} // namespace avifile

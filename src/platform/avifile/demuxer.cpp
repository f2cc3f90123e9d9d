/*
 * Opens a film with FFmpeg's AVI demuxer over a FileSource and works out how many frames each
 * stream holds. Video streams that come without an index are read through once at opening, which
 * fills FFmpeg's index, counts the frames and saves the colour tables met on the way. That leaves
 * the read position at the end, so `reader` is cleared and a decoder has to seek first. reopen
 * repeats the opening into new objects and swaps them in only if the file is unchanged.
 */
#include "platform/avifile/demuxer.h"

#include "platform/avifile/avifile.h"

#include <algorithm>
#include <cstdint>

namespace avifile {
namespace {

bool unindexedVideo(const AVStream *stream) {
  return stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
         avformat_index_get_entries_count(stream) == 0;
}

} // namespace

bool frameSizeAllowed(const AVCodecParameters *parameters) {
  return parameters->width >= 0 && parameters->height >= 0 && parameters->width <= MaxFrameSide &&
         parameters->height <= MaxFrameSide;
}

// Fills the caller's pointers, not the members, so that reopen can examine the new pair before
// giving up the old one.
long Demuxer::openContext(std::unique_ptr<FileSource> &source, ff::InputPtr &context) const {
  long error = AVIERR_OK;
  source = FileSource::open(path_, &error);
  if (!source) return error;
  const AVInputFormat *avi = av_find_input_format("avi");
  if (!avi) return AVIERR_UNSUPPORTED;
  AVFormatContext *raw = avformat_alloc_context();
  if (!raw) return AVIERR_MEMORY;
  // The context borrows this I/O object, and the custom flag keeps FFmpeg from closing it; the
  // source must therefore outlive the context.
  raw->pb = source->io();
  raw->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure the context is freed by the call.
  if (avformat_open_input(&raw, "", avi, nullptr) < 0) return AVIERR_BADFORMAT;
  context.reset(raw);
  return AVIERR_OK;
}

std::shared_ptr<Demuxer> Demuxer::open(const std::string &path, long *error) {
  std::shared_ptr<Demuxer> demuxer(new Demuxer(path));
  *error = demuxer->openContext(demuxer->source_, demuxer->context_);
  if (*error != AVIERR_OK) return nullptr;
  demuxer->identity_ = demuxer->source_->identity();
  const unsigned streams = demuxer->context_->nb_streams;
  demuxer->palettes.resize(streams);
  demuxer->packetsRead_.assign(streams, -1);
  if (std::any_of(demuxer->context_->streams, demuxer->context_->streams + streams, unindexedVideo))
    demuxer->readThrough();
  return demuxer;
}

// Reading every packet once makes the demuxer index the packets it meets, and counts them.
void Demuxer::readThrough() {
  const unsigned streams = context_->nb_streams;
  // Marked before the loop, because reading adds index entries and the test would then no longer
  // pick out these streams.
  for (unsigned i = 0; i < streams; ++i)
    if (unindexedVideo(context_->streams[i])) packetsRead_[i] = 0;
  ff::PacketPtr packet(av_packet_alloc());
  if (!packet) return;
  while (av_read_frame(context_.get(), packet.get()) >= 0) {
    const unsigned i = unsigned(packet->stream_index);
    if (i < streams && packetsRead_[i] >= 0) {
      // The frame number after this packet: chunks left empty for dropped frames count too.
      const int64_t first = context_->streams[i]->start_time;
      // With a start of 0, a packet stamped 7 makes the count 8 even if it is only the sixth
      // packet met.
      const int64_t next = packet->dts == AV_NOPTS_VALUE
                               ? packetsRead_[i] + 1
                               : packet->dts - (first == AV_NOPTS_VALUE ? 0 : first) + 1;
      // The count rises by at least one per packet, even where timestamps repeat or run backwards.
      packetsRead_[i] = long(std::clamp<int64_t>(next, packetsRead_[i] + 1, INT32_MAX));
      keepPalette(packet.get());
    }
    av_packet_unref(packet.get());
  }
  reader = nullptr;
}

void Demuxer::keepPalette(const AVPacket *packet) {
  std::vector<uint8_t> &kept = palettes[size_t(packet->stream_index)];
  size_t size = 0;
  const uint8_t *palette = av_packet_get_side_data(packet, AV_PKT_DATA_PALETTE, &size);
  // The first table wins here; later ones in the stream do not replace it.
  if (palette && kept.empty()) kept.assign(palette, palette + size);
}

long Demuxer::length(int index) const {
  AVStream *st = stream(index);
  int64_t claimed = st->nb_frames > 0 ? st->nb_frames : 0;
  if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
    // The frames the file holds: those its index spans, or the packets read through.
    int64_t held = packetsRead_[size_t(index)];
    const int entries = avformat_index_get_entries_count(st);
    if (entries > 0) {
      const int64_t first = avformat_index_get_entry(st, 0)->timestamp;
      const int64_t last = avformat_index_get_entry(st, entries - 1)->timestamp;
      // First timestamp 0 and last 9 over 8 entries give 10, so gaps in the index count as frames.
      held = std::max<int64_t>({held, entries, last - first + 1});
    }
    held = std::max<int64_t>(held, 0);
    // A header claiming 100 frames over 80 held gives 80; a header claiming none gives the 80 as
    // well.
    claimed = claimed > 0 ? std::min(claimed, held) : held;
  } else {
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0) claimed = st->duration;
    claimed = std::max<int64_t>(claimed, avformat_index_get_entries_count(st));
  }
  return long(std::clamp<int64_t>(claimed, 0, INT32_MAX));
}

bool Demuxer::reopen() {
  std::unique_ptr<FileSource> source;
  ff::InputPtr context;
  const unsigned streams = context_->nb_streams;
  // Palettes and packet counts are sized by the number of streams, so a different number cannot be
  // taken over.
  if (openContext(source, context) != AVIERR_OK || context->nb_streams != streams) return false;
  // Another file under the same name is not this film.
  if (source->identity() != identity_) return false;
  // The old context goes first, while the source it reads through still exists.
  context_.reset();
  source_ = std::move(source);
  context_ = std::move(context);
  reader = nullptr;
  if (std::any_of(context_->streams, context_->streams + streams, unindexedVideo)) readThrough();
  return true;
}

} // namespace avifile

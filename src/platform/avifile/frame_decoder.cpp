#include "platform/avifile/frame_decoder.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>

namespace avifile {
namespace {

constexpr size_t BitsAlignment = 64;
constexpr long MaxKeyframeLag = 16;

bool palettized(int format) {
  const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(AVPixelFormat(format));
  return descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_PAL);
}

} // namespace

FrameDecoder::FrameDecoder(std::shared_ptr<Demuxer> demuxer, int streamIndex, long length)
    : demuxer_(std::move(demuxer)), streamIndex_(streamIndex), length_(length) {}

FrameDecoder::~FrameDecoder() {
  if (demuxer_->reader == this) demuxer_->reader = nullptr;
}

std::unique_ptr<FrameDecoder> FrameDecoder::open(std::shared_ptr<Demuxer> demuxer, int streamIndex,
                                                 long length, const gdi::BITMAPINFOHEADER *wanted) {
  const AVCodecParameters *parameters = demuxer->stream(streamIndex)->codecpar;
  if (parameters->codec_type != AVMEDIA_TYPE_VIDEO) return nullptr;
  const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
  if (!codec) return nullptr;

  std::unique_ptr<FrameDecoder> decoder(new FrameDecoder(std::move(demuxer), streamIndex, length));
  if (wanted) {
    decoder->wantedBits_ = wanted->biBitCount;
    decoder->wantedWidth_ = wanted->biWidth;
    decoder->wantedHeight_ = wanted->biHeight < 0 ? -wanted->biHeight : wanted->biHeight;
    decoder->wantedTopDown_ = wanted->biHeight < 0;
    if (decoder->wantedBits_ != 0 && decoder->wantedBits_ != 8 && decoder->wantedBits_ != 24 &&
        decoder->wantedBits_ != 32)
      return nullptr;
    if (decoder->wantedWidth_ < 0) return nullptr;
  }

  decoder->codec_.reset(avcodec_alloc_context3(codec));
  if (!decoder->codec_) return nullptr;
  if (avcodec_parameters_to_context(decoder->codec_.get(), parameters) < 0) return nullptr;
  decoder->codec_->thread_count = 1;
  decoder->codec_->err_recognition |= AV_EF_EXPLODE;
  decoder->codec_->pkt_timebase = decoder->demuxer_->stream(streamIndex)->time_base;
  if (avcodec_open2(decoder->codec_.get(), codec, nullptr) < 0) return nullptr;
  if (decoder->wantedBits_ == 8 && !palettized(decoder->codec_->pix_fmt)) return nullptr;

  const AVCodecDescriptor *descriptor = avcodec_descriptor_get(parameters->codec_id);
  decoder->reorders_ = descriptor && (descriptor->props & AV_CODEC_PROP_REORDER);
  decoder->frame_.reset(av_frame_alloc());
  decoder->packet_.reset(av_packet_alloc());
  if (!decoder->frame_ || !decoder->packet_) return nullptr;
  return decoder;
}

int FrameDecoder::keyframeEntry(long position) const {
  return av_index_search_timestamp(demuxer_->stream(streamIndex_),
                                   firstTimestamp_ + position - keyframeLag_, AVSEEK_FLAG_BACKWARD);
}

long FrameDecoder::keyframeBefore(long position) const {
  const int entry = keyframeEntry(position);
  if (entry < 0) return -1;
  const AVIndexEntry *found = avformat_index_get_entry(demuxer_->stream(streamIndex_), entry);
  return long(found->timestamp - firstTimestamp_ + keyframeLag_);
}

bool FrameDecoder::rewind() {
  if (!demuxer_->reopen()) return false;
  demuxer_->reader = this;
  return true;
}

bool FrameDecoder::seek(long position) {
  // Without an index the demuxer would seek by reading packets, losing what they carry once
  // (the colour table): start again from the beginning instead.
  AVFormatContext *context = demuxer_->context();
  const int entry = demuxer_->indexed(streamIndex_) ? keyframeEntry(position) : -1;
  seekedKeyframe_ = AV_NOPTS_VALUE;
  if (entry >= 0) {
    const int64_t timestamp = avformat_index_get_entry(stream(), entry)->timestamp;
    if (av_seek_frame(context, streamIndex_, timestamp, AVSEEK_FLAG_BACKWARD) >= 0)
      seekedKeyframe_ = timestamp;
  }
  if (seekedKeyframe_ == AV_NOPTS_VALUE && !rewind()) return false;
  demuxer_->reader = this;
  avcodec_flush_buffers(codec_.get());
  draining_ = false;
  damaged_ = false;
  lastPosition_ = -1;
  firstAfterSeek_ = -1;
  return true;
}

bool FrameDecoder::nextPicture() {
  for (;;) {
    const int received = avcodec_receive_frame(codec_.get(), frame_.get());
    if (received == 0) {
      if (frame_->key_frame) damaged_ = false;
      if ((frame_->flags & AV_FRAME_FLAG_CORRUPT) || frame_->decode_error_flags) damaged_ = true;
      return true;
    }
    if (received == AVERROR_EOF || draining_) return false;
    if (received != AVERROR(EAGAIN)) damaged_ = true;
    // Feed the decoder one packet of our stream, or the end of the stream.
    for (;;) {
      if (av_read_frame(demuxer_->context(), packet_.get()) < 0) {
        avcodec_send_packet(codec_.get(), nullptr);
        draining_ = true;
        break;
      }
      const bool ours = packet_->stream_index == streamIndex_ && packet_->size > 0;
      if (ours) {
        keepPalette();
        // A damaged packet is skipped; what is decoded from it on is damaged until a keyframe.
        if ((packet_->flags & AV_PKT_FLAG_CORRUPT) ||
            avcodec_send_packet(codec_.get(), packet_.get()) < 0)
          damaged_ = true;
      }
      av_packet_unref(packet_.get());
      if (ours) break;
    }
  }
}

void FrameDecoder::keepPalette() {
  std::vector<uint8_t> &kept = demuxer_->palettes[size_t(streamIndex_)];
  size_t size = 0;
  if (const uint8_t *palette = av_packet_get_side_data(packet_.get(), AV_PKT_DATA_PALETTE, &size)) {
    kept.assign(palette, palette + size);
    hasPalette_ = true;
  } else if (!hasPalette_ && !kept.empty()) {
    // Another reader of the film took the colour table: give the decoder its copy.
    if (uint8_t *copy = av_packet_new_side_data(packet_.get(), AV_PKT_DATA_PALETTE, kept.size())) {
      std::memcpy(copy, kept.data(), kept.size());
      hasPalette_ = true;
    }
  }
}

long FrameDecoder::positionOf(const AVFrame *frame) const {
  const int64_t timestamp = frame->best_effort_timestamp;
  if (timestamp == AV_NOPTS_VALUE) return lastPosition_ + 1;
  return long(timestamp - firstTimestamp_);
}

bool FrameDecoder::calibrate() {
  AVStream *stream = demuxer_->stream(streamIndex_);
  if (avformat_index_get_entries_count(stream) > 0)
    firstTimestamp_ = avformat_index_get_entry(stream, 0)->timestamp;
  else if (stream->start_time != AV_NOPTS_VALUE)
    firstTimestamp_ = stream->start_time;
  if (reorders_) {
    // Reordering decoders may give the first picture a later timestamp than the first packet.
    if (!seek(0)) return false;
    if (nextPicture() && frame_->best_effort_timestamp != AV_NOPTS_VALUE) {
      const int64_t firstPacket = firstTimestamp_;
      firstTimestamp_ = frame_->best_effort_timestamp;
      keyframeLag_ = long(std::max<int64_t>(0, firstTimestamp_ - firstPacket));
      lastPosition_ = firstAfterSeek_ = 0;
    }
    av_frame_unref(frame_.get());
  }
  calibrated_ = true;
  return true;
}

FrameDecoder::Outcome FrameDecoder::decodeUntil(long position) {
  while (nextPicture()) {
    const long found = positionOf(frame_.get());
    if (firstAfterSeek_ < 0) {
      firstAfterSeek_ = found;
      // How much later than its packet a keyframe shows, to aim the next seeks.
      if (seekedKeyframe_ != AV_NOPTS_VALUE) {
        const long lag = found - long(seekedKeyframe_ - firstTimestamp_);
        if (lag > keyframeLag_ && lag <= MaxKeyframeLag) keyframeLag_ = lag;
      }
    }
    lastPosition_ = found;
    if (found == position) {
      const bool packed = !damaged_ && pack(frame_.get());
      av_frame_unref(frame_.get());
      if (!packed) return Outcome::Missing;
      dibPosition_ = position;
      return Outcome::Found;
    }
    av_frame_unref(frame_.get());
    if (found > position) return Outcome::Overshot;
  }
  return Outcome::Missing;
}

const void *FrameDecoder::frame(long position) {
  if (position < 0 || position >= length_) return nullptr;
  if (position == dibPosition_) return packed();
  dibPosition_ = -1;
  if (!calibrated_ && !calibrate()) return nullptr;

  // Going on from where the decoder is costs less than seeking back to the same keyframe.
  const bool goOn = demuxer_->reader == this && !draining_ && lastPosition_ >= 0 &&
                    position > lastPosition_ && keyframeBefore(position) <= lastPosition_;
  if (goOn) {
    demuxer_->reader = this;
    return decodeUntil(position) == Outcome::Found ? packed() : nullptr;
  }

  long from = position;
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (!seek(from)) return nullptr;
    const Outcome outcome = decodeUntil(position);
    if (outcome == Outcome::Found) return packed();
    // The keyframe found shows later than the position: start from the one before it.
    if (outcome != Outcome::Overshot || firstAfterSeek_ <= position || from == 0) break;
    from = std::max(0L, std::min(from, keyframeBefore(from)) - 1);
  }
  return nullptr;
}

bool FrameDecoder::pack(const AVFrame *frame) {
  const int width = frame->width, height = frame->height;
  if (width <= 0 || height <= 0) return false;
  const int outWidth = wantedWidth_ > 0 ? wantedWidth_ : width;
  const int outHeight = wantedHeight_ > 0 ? wantedHeight_ : height;
  const bool indexed = palettized(frame->format) && (wantedBits_ == 0 || wantedBits_ == 8) &&
                       outWidth == width && outHeight == height;
  if (wantedBits_ == 8 && !indexed) return false;
  const int bitCount = indexed ? 8 : wantedBits_ == 32 ? 32 : 24;
  const size_t stride = gdi::dibStride(outWidth, bitCount);
  const size_t colours = indexed ? 256 : 0;
  const size_t bitsOffset = sizeof(gdi::BITMAPINFOHEADER) + colours * sizeof(gdi::RGBQUAD);
  // The header starts so that the pixel rows are aligned for the scaler.
  const size_t lead = (BitsAlignment - bitsOffset % BitsAlignment) % BitsAlignment;
  const size_t total = lead + bitsOffset + stride * size_t(outHeight);
  if (total > dibCapacity_) {
    dib_.reset(static_cast<uint8_t *>(av_mallocz(total)));
    dibCapacity_ = dib_ ? total : 0;
    if (!dib_) return false;
  }
  uint8_t *start = dib_.get();
  std::memset(start, 0, lead + bitsOffset);
  auto *header = reinterpret_cast<gdi::BITMAPINFOHEADER *>(start + lead);
  header->biSize = sizeof(gdi::BITMAPINFOHEADER);
  header->biWidth = outWidth;
  header->biHeight = wantedTopDown_ ? -outHeight : outHeight;
  header->biPlanes = 1;
  header->biBitCount = uint16_t(bitCount);
  header->biCompression = gdi::BI_RGB;
  header->biSizeImage = uint32_t(stride * size_t(outHeight));
  header->biClrUsed = uint32_t(colours);
  uint8_t *bits = start + lead + bitsOffset;
  uint8_t *firstRow = wantedTopDown_ ? bits : bits + stride * size_t(outHeight - 1);
  const int rowStep = wantedTopDown_ ? int(stride) : -int(stride);

  if (indexed) {
    auto *table = reinterpret_cast<gdi::RGBQUAD *>(start + lead + sizeof(gdi::BITMAPINFOHEADER));
    const auto *palette = reinterpret_cast<const uint32_t *>(frame->data[1]);
    for (size_t i = 0; i < colours; ++i)
      table[i] =
          gdi::RGBQUAD{uint8_t(palette[i]), uint8_t(palette[i] >> 8), uint8_t(palette[i] >> 16), 0};
    for (int y = 0; y < height; ++y)
      std::memcpy(firstRow + ptrdiff_t(rowStep) * y, frame->data[0] + frame->linesize[0] * y,
                  size_t(width));
  } else {
    scaler_.reset(sws_getCachedContext(scaler_.release(), width, height,
                                       AVPixelFormat(frame->format), outWidth, outHeight,
                                       bitCount == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler_) return false;
    uint8_t *planes[4] = {firstRow, nullptr, nullptr, nullptr};
    int strides[4] = {rowStep, 0, 0, 0};
    if (sws_scale(scaler_.get(), frame->data, frame->linesize, 0, height, planes, strides) !=
        outHeight)
      return false;
  }
  dibLead_ = lead;
  return true;
}

} // namespace avifile

/*
 * Decodes single frames of a video stream by position and packs each as a device-independent
 * bitmap. A request is answered from the last bitmap, then from kept pictures, then by decoding on
 * from the present place or from a keyframe found through the index. Codecs that reorder pictures
 * name them only in file order, so display positions are counted from a keyframe; when the decoder
 * contradicts the index about keyframes, it is no longer trusted and counting starts at the film's
 * beginning. The demuxer's read position is shared, so its `reader` tells a decoder whether it
 * must seek again.
 */
#include "platform/avifile/frame_decoder.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>
#include <thread>

namespace avifile {
namespace {

constexpr size_t BitsAlignment = 64;
// Pictures a keyframe may have to show before it.
constexpr long MaxLeading = 16;
// More threads hold more pictures in flight for little gain.
constexpr unsigned MaxThreads = 6;

int decodingThreads() {
  return int(std::clamp(std::thread::hardware_concurrency(), 1u, MaxThreads));
}

bool palettized(int format) {
  // An unset format has no descriptor and so counts as not palettized.
  const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(AVPixelFormat(format));
  return descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_PAL);
}

} // namespace

FrameDecoder::FrameDecoder(std::shared_ptr<Demuxer> demuxer, int streamIndex)
    : demuxer_(std::move(demuxer)), streamIndex_(streamIndex) {}

FrameDecoder::~FrameDecoder() {
  // Otherwise a later decoder created at this address would pass for the one that last moved the
  // read position.
  if (demuxer_->reader == this) demuxer_->reader = nullptr;
}

std::unique_ptr<FrameDecoder> FrameDecoder::open(std::shared_ptr<Demuxer> demuxer, int streamIndex,
                                                 const gdi::BITMAPINFOHEADER *wanted) {
  const AVCodecParameters *parameters = demuxer->stream(streamIndex)->codecpar;
  if (parameters->codec_type != AVMEDIA_TYPE_VIDEO) return nullptr;
  // A damaged header must not make the decoder allocate for a giant picture.
  if (!frameSizeAllowed(parameters)) return nullptr;
  const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
  if (!codec) return nullptr;

  // From here the decoder holds the film open, which keeps `parameters` valid after the move.
  std::unique_ptr<FrameDecoder> decoder(new FrameDecoder(std::move(demuxer), streamIndex));
  if (wanted) {
    decoder->wantedBits_ = wanted->biBitCount;
    decoder->wantedWidth_ = wanted->biWidth;
    // Widened before the sign is turned, so the lowest 32-bit value cannot overflow. A height of
    // -480 is stored as 480 with the top-down flag set.
    decoder->wantedHeight_ = wanted->biHeight < 0 ? -int64_t(wanted->biHeight) : wanted->biHeight;
    decoder->wantedTopDown_ = wanted->biHeight < 0;
    if (decoder->wantedBits_ != 0 && decoder->wantedBits_ != 8 && decoder->wantedBits_ != 24 &&
        decoder->wantedBits_ != 32)
      return nullptr;
    if (wanted->biWidth < 0 || wanted->biWidth > MaxFrameSide || wanted->biHeight < -MaxFrameSide ||
        wanted->biHeight > MaxFrameSide)
      return nullptr;
  }

  decoder->codec_.reset(avcodec_alloc_context3(codec));
  if (!decoder->codec_) return nullptr;
  if (avcodec_parameters_to_context(decoder->codec_.get(), parameters) < 0) return nullptr;
  // Slice threads shorten the wait for each picture where a film has several slices. Frame
  // threads are left out: damaged films make libavcodec 5.1 abort in them.
  decoder->codec_->thread_count = decodingThreads();
  decoder->codec_->thread_type = FF_THREAD_SLICE;
  // Bounds the picture's area, for streams whose own data gives another size than the header; pack
  // checks each side.
  decoder->codec_->max_pixels = int64_t(MaxFrameSide) * MaxFrameSide;
  // Makes the decoder report errors it would otherwise pass over, which is how damage gets noticed
  // below.
  decoder->codec_->err_recognition |= AV_EF_EXPLODE;
  decoder->codec_->pkt_timebase = decoder->stream()->time_base;
  if (avcodec_open2(decoder->codec_.get(), codec, nullptr) < 0) return nullptr;
  // Asked after the codec is opened, as opening may settle the pixel format.
  if (decoder->wantedBits_ == 8 && !palettized(decoder->codec_->pix_fmt)) return nullptr;

  const AVCodecDescriptor *descriptor = avcodec_descriptor_get(parameters->codec_id);
  // True for codecs whose pictures can come out in another order than their packets.
  decoder->reorders_ = descriptor && (descriptor->props & AV_CODEC_PROP_REORDER);
  decoder->frame_.reset(av_frame_alloc());
  decoder->packet_.reset(av_packet_alloc());
  if (!decoder->frame_ || !decoder->packet_) return nullptr;

  AVStream *st = decoder->stream();
  // This timestamp is frame 0: every position is a timestamp minus it, and the index is preferred
  // over the stream's stated start.
  if (avformat_index_get_entries_count(st) > 0)
    decoder->firstTimestamp_ = avformat_index_get_entry(st, 0)->timestamp;
  else if (st->start_time != AV_NOPTS_VALUE)
    decoder->firstTimestamp_ = st->start_time;
  decoder->length_ = decoder->demuxer_->length(streamIndex);
  return decoder;
}

// Compares the requests, not the resulting bitmaps: 0 bits and 24 bits differ here even where both
// give 24. A null request equals one with all fields zero.
bool FrameDecoder::gives(const gdi::BITMAPINFOHEADER *wanted) const {
  if (!wanted)
    return wantedBits_ == 0 && wantedWidth_ == 0 && wantedHeight_ == 0 && !wantedTopDown_;
  const int64_t height = wanted->biHeight < 0 ? -int64_t(wanted->biHeight) : wanted->biHeight;
  return wanted->biBitCount == wantedBits_ && wanted->biWidth == wantedWidth_ &&
         height == wantedHeight_ && (wanted->biHeight < 0) == wantedTopDown_;
}

// Keyframes at 0, 12 and 24 give 12 for index 20; -1 means the index has none that early.
long FrameDecoder::keyframeAtOrBefore(long index) const {
  const int entry =
      av_index_search_timestamp(stream(), firstTimestamp_ + index, AVSEEK_FLAG_BACKWARD);
  if (entry < 0) return -1;
  return long(avformat_index_get_entry(stream(), entry)->timestamp - firstTimestamp_);
}

bool FrameDecoder::startFor(long position) {
  // The packets from a keyframe on show from that keyframe's index on.
  const long base = keyframesTrusted_ ? std::max(0L, keyframeAtOrBefore(position)) : 0;
  long from = base;
  // Pictures shown just before a keyframe can depend on the group before it, so decoding starts
  // one keyframe earlier. With keyframes at 0, 12 and 24, position 30 gives base 24 and from 12.
  if (reorders_ && base > 0) from = std::max(0L, keyframeAtOrBefore(base - 1));
  return startAt(from, base);
}

bool FrameDecoder::startAt(long from, long base) {
  AVFormatContext *context = demuxer_->context();
  // The first packet of the stream need not be a keyframe.
  const int flags = from == 0 ? AVSEEK_FLAG_ANY : AVSEEK_FLAG_BACKWARD;
  // Stays false if the seek fails, so the next request cannot go on from an unknown place.
  running_ = false;
  if (av_seek_frame(context, streamIndex_, firstTimestamp_ + from, flags) < 0) {
    // A fresh context stands at the first packet, so reopening can stand in only for a seek to 0.
    if (from != 0 || !demuxer_->reopen()) return false;
  }
  demuxer_->reader = this;
  // Drops pictures from the old place and lets a decoder that was drained take packets again.
  avcodec_flush_buffers(codec_.get());
  running_ = true;
  draining_ = damaged_ = countBroken_ = seenFirst_ = seenBase_ = false;
  startedAt_ = from;
  base_ = base;
  counted_ = 0;
  // With no picture out yet, frame has nothing to go on from.
  lastPosition_ = -1;
  return true;
}

// Leaves the next picture in frame_, feeding one packet whenever the decoder has nothing ready.
// Returns false once the stream has ended and the decoder is empty.
bool FrameDecoder::nextPicture() {
  for (;;) {
    const int received = avcodec_receive_frame(codec_.get(), frame_.get());
    if (received == 0) return true;
    if (received == AVERROR_EOF) return false;
    if (received != AVERROR(EAGAIN)) {
      // A picture lost inside the decoder.
      damaged_ = true;
      if (reorders_) countBroken_ = true;
    }
    // After the end has been signalled no more packets may follow.
    if (draining_) return false;
    // Feed the decoder one packet of our stream, or the end of the stream.
    for (;;) {
      if (av_read_frame(demuxer_->context(), packet_.get()) < 0) {
        // A null packet marks the end, for a read error as for the real end, and makes the decoder
        // give up the pictures it still holds.
        avcodec_send_packet(codec_.get(), nullptr);
        draining_ = true;
        break;
      }
      // Empty chunks stand for dropped frames and are passed over; libavcodec would take a packet
      // without data as the end of the stream.
      const bool ours = packet_->stream_index == streamIndex_ && packet_->size > 0;
      if (ours) send(packet_.get());
      av_packet_unref(packet_.get());
      if (ours) break;
    }
  }
}

void FrameDecoder::send(AVPacket *packet) {
  // Must come before sending, since it may attach a colour table to this packet.
  keepPalette();
  // The picture then comes out carrying its packet's place in file order, which decodeUntil
  // compares with startedAt_ and base_.
  packet->pts = packet->dts;
  // A damaged packet is skipped: its picture is missing.
  if ((packet->flags & AV_PKT_FLAG_CORRUPT) || avcodec_send_packet(codec_.get(), packet) < 0) {
    damaged_ = true;
    // A loss before the base does not disturb the count, as those pictures are not counted; a
    // packet without a timestamp is assumed to matter.
    const bool counted = packet->dts == AV_NOPTS_VALUE || packet->dts - firstTimestamp_ >= base_;
    if (reorders_ && counted) countBroken_ = true;
  }
}

void FrameDecoder::keepPalette() {
  std::vector<uint8_t> &kept = demuxer_->palettes[size_t(streamIndex_)];
  size_t size = 0;
  if (const uint8_t *palette = av_packet_get_side_data(packet_.get(), AV_PKT_DATA_PALETTE, &size)) {
    // The newest table replaces the shared copy, for readers that start later.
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

// Gives each picture coming out its position, until the one wanted is packed or has been passed.
// Every picture with a certain position is also kept for later requests.
FrameDecoder::Outcome FrameDecoder::decodeUntil(long position) {
  // With reordering the frame found waits until the keyframe counted from shows as one.
  bool held = false;
  while (nextPicture()) {
    const AVFrame *picture = frame_.get();
    // A keyframe needs no earlier picture, so it ends the damage; the next line can set it again
    // if the keyframe itself is bad.
    if (picture->key_frame) damaged_ = false;
    if ((picture->flags & AV_FRAME_FLAG_CORRUPT) || picture->decode_error_flags) damaged_ = true;
    const bool named = picture->pts != AV_NOPTS_VALUE;
    const long index = named ? long(picture->pts - firstTimestamp_) : -1;
    const bool key = picture->key_frame;
    // The index's keyframes must be keyframes to the decoder: the one sought comes out first,
    // and the one counted from shows after a few pictures at most, none of them keyframes.
    bool trusted = true;
    if (startedAt_ > 0 && !seenFirst_ && (index != startedAt_ || !key)) trusted = false;
    seenFirst_ = true;
    if (base_ > 0 && index == base_) {
      trusted = trusted && key;
      seenBase_ = true;
    }
    // A later keyframe, or 16 pictures counted without the base showing, means the index was wrong
    // about it.
    if (reorders_ && base_ > 0 && !seenBase_ && index > base_ && (key || counted_ >= MaxLeading))
      trusted = false;
    if (!trusted) {
      av_frame_unref(frame_.get());
      return Outcome::FalseKeyframe;
    }

    long found;
    if (!reorders_) {
      // Without reordering the timestamp is the position; a picture without one follows the last.
      found = named ? index : lastPosition_ + 1;
    } else if (!named) {
      // Nothing tells which side of the base this picture belongs to, so counting is unreliable
      // until the next seek.
      countBroken_ = true;
      found = lastPosition_ + 1;
    } else if (index < base_) {
      av_frame_unref(frame_.get()); // before the keyframe counted from
      continue;
    } else {
      // With base 24, pictures numbered 25, 26 and 24 in file order come out in that order and get
      // positions 24, 25 and 26.
      found = base_ + counted_++;
    }
    lastPosition_ = found;
    if (!damaged_ && !countBroken_ && !baseUnconfirmed()) keepPicture(found);
    if (found == position) {
      // Packed at once, because the loop releases the picture before the base may have been
      // confirmed.
      held = !damaged_ && !countBroken_ && pack(picture);
      if (!held) {
        av_frame_unref(frame_.get());
        return missing();
      }
    }
    av_frame_unref(frame_.get());
    if (held && !baseUnconfirmed()) {
      dibPosition_ = position;
      return Outcome::Found;
    }
    // Positions rise, so the one wanted will not come any more.
    if (found > position && !held) return missing();
  }
  return missing();
}

bool FrameDecoder::baseUnconfirmed() const {
  return reorders_ && base_ > 0 && !seenBase_;
}

FrameDecoder::Outcome FrameDecoder::missing() const {
  // Nothing out after the seek, or the keyframe counted from not seen: blame the index.
  if ((startedAt_ > 0 && !seenFirst_) || baseUnconfirmed()) return Outcome::FalseKeyframe;
  return Outcome::Missing;
}

const void *FrameDecoder::frame(long position) {
  if (position < 0 || position >= length_) return nullptr;
  if (position == dibPosition_) return packed();
  // Cleared first, because pack overwrites the bitmap and a failure must not leave the old
  // position attached to it.
  dibPosition_ = -1;
  if (const AVFrame *picture = keptPicture(position)) {
    if (!pack(picture)) return nullptr;
    dibPosition_ = position;
    return packed();
  }

  // Going on from where the decoder is costs less than seeking back to the same keyframe.
  const bool goOn = running_ && demuxer_->reader == this && !draining_ && !countBroken_ &&
                    lastPosition_ >= 0 && position > lastPosition_ &&
                    (!keyframesTrusted_ || keyframeAtOrBefore(position) <= lastPosition_ + 1);
  // After picture 10, a request for 15 goes on if its keyframe is 8 or 11, but seeks if it is 12,
  // which skips picture 11.
  if (!goOn && !startFor(position)) return nullptr;
  Outcome outcome = decodeUntil(position);
  if (outcome == Outcome::FalseKeyframe) {
    // The index marks frames that need others as keyframes: count from the start instead.
    keyframesTrusted_ = false;
    forgetPictures(); // counted from a false keyframe
    // Both start and base are now 0, where decodeUntil cannot report a false keyframe, so one
    // retry is enough.
    if (!startFor(position)) return nullptr;
    outcome = decodeUntil(position);
  }
  // A missing picture alone does not stop the decoder: the next request may go on from here unless
  // the count is broken.
  if (outcome != Outcome::Found) running_ = running_ && !countBroken_;
  return outcome == Outcome::Found ? packed() : nullptr;
}

void FrameDecoder::keepPicture(long position) {
  if (keptPicture(position)) return;
  size_t bytes = 0;
  for (const AVBufferRef *buffer : frame_->buf)
    if (buffer) bytes += buffer->size;
  // A picture over the budget would empty the whole store and still not fit.
  if (bytes == 0 || bytes > KeptPicturesBudget) return;
  ff::FramePtr copy(av_frame_alloc());
  // Takes a reference to the pixel buffers, not a copy, so they survive the release of frame_.
  if (!copy || av_frame_ref(copy.get(), frame_.get()) < 0) return;
  // The pictures stored first go first, until the new one fits.
  while (!kept_.empty() && keptBytes_ + bytes > KeptPicturesBudget) {
    keptBytes_ -= kept_.front().bytes;
    kept_.pop_front();
  }
  kept_.push_back({position, std::move(copy), bytes});
  keptBytes_ += bytes;
}

const AVFrame *FrameDecoder::keptPicture(long position) const {
  for (const KeptPicture &k : kept_)
    if (k.position == position) return k.picture.get();
  return nullptr;
}

void FrameDecoder::forgetPictures() {
  kept_.clear();
  keptBytes_ = 0;
}

// Writes header, colour table and pixel rows into one reused buffer, converting or scaling where
// needed. A false return can leave the buffer partly written.
bool FrameDecoder::pack(const AVFrame *frame) {
  const int width = frame->width, height = frame->height;
  if (width <= 0 || height <= 0 || width > MaxFrameSide || height > MaxFrameSide) return false;
  const int outWidth = wantedWidth_ > 0 ? wantedWidth_ : width;
  const int outHeight = wantedHeight_ > 0 ? wantedHeight_ : height;
  // Colour indices cannot be blended, so a palettized picture stays indexed only at its own size;
  // scaled, it becomes 24-bit unless 32 was asked for.
  const bool indexed = palettized(frame->format) && (wantedBits_ == 0 || wantedBits_ == 8) &&
                       outWidth == width && outHeight == height;
  if (wantedBits_ == 8 && !indexed) return false;
  const int bitCount = indexed ? 8 : wantedBits_ == 32 ? 32 : 24;
  const size_t stride = gdi::dibStride(outWidth, bitCount);
  const size_t colours = indexed ? 256 : 0;
  // With a 40-byte header and 256 entries of 4 bytes this is 1064, which is 40 past a multiple of
  // 64, so the lead is 24.
  const size_t bitsOffset = sizeof(gdi::BITMAPINFOHEADER) + colours * sizeof(gdi::RGBQUAD);
  // The header starts so that the pixel rows are aligned for the scaler.
  const size_t lead = (BitsAlignment - bitsOffset % BitsAlignment) % BitsAlignment;
  const size_t total = lead + bitsOffset + stride * size_t(outHeight);
  // The buffer only grows. Replacing it frees the old one, so a bitmap handed out earlier ends
  // with the next request.
  if (total > dibCapacity_) {
    dib_.reset(static_cast<uint8_t *>(av_mallocz(total)));
    // Zero after a failed allocation, so that the next call tries again.
    dibCapacity_ = dib_ ? total : 0;
    if (!dib_) return false;
  }
  uint8_t *start = dib_.get();
  // Clears what the previous picture left, so header fields not set below are zero.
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
  // Bottom-up bitmaps store the last row first: at height 480 the top row goes 479 strides in, and
  // the step is negative.
  uint8_t *firstRow = wantedTopDown_ ? bits : bits + stride * size_t(outHeight - 1);
  const int rowStep = wantedTopDown_ ? int(stride) : -int(stride);

  if (indexed) {
    auto *table = reinterpret_cast<gdi::RGBQUAD *>(start + lead + sizeof(gdi::BITMAPINFOHEADER));
    const auto *palette = reinterpret_cast<const uint32_t *>(frame->data[1]);
    // FFmpeg's entries hold blue in the lowest byte, then green and red; the alpha byte is
    // dropped.
    for (size_t i = 0; i < colours; ++i)
      table[i] =
          gdi::RGBQUAD{uint8_t(palette[i]), uint8_t(palette[i] >> 8), uint8_t(palette[i] >> 16), 0};
    // Copied row by row, since the two sides may pad their rows differently.
    for (int y = 0; y < height; ++y)
      std::memcpy(firstRow + ptrdiff_t(rowStep) * y, frame->data[0] + frame->linesize[0] * y,
                  size_t(width));
  } else {
    // The call either returns the old scaler or frees it and makes another, so ownership is given
    // up before and taken back after.
    scaler_.reset(sws_getCachedContext(scaler_.release(), width, height,
                                       AVPixelFormat(frame->format), outWidth, outHeight,
                                       bitCount == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler_) return false;
    uint8_t *planes[4] = {firstRow, nullptr, nullptr, nullptr};
    int strides[4] = {rowStep, 0, 0, 0};
    // Returns the rows written; any other number than the full height is a failure.
    if (sws_scale(scaler_.get(), frame->data, frame->linesize, 0, height, planes, strides) !=
        outHeight)
      return false;
  }
  dibLead_ = lead;
  return true;
}

} // namespace avifile

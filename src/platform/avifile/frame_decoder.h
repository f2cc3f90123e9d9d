#pragma once
// Decodes the frames of one video stream by position and packs them as DIBs.
#include "platform/avifile/demuxer.h"
#include "platform/gdi/dib.h"

#include <cstdint>
#include <deque>

namespace avifile {

// Positions are display positions: frame k of the film is position k - 1. Each packet sent to
// the decoder carries its decode index as its timestamp, so every picture out names the
// packet it came from. Without reordering a picture's position is that index. With it, the
// packets from a keyframe on show, in the decoder's output order, at the positions from that
// keyframe's index on; decoding starts one keyframe earlier, so that pictures shown before
// their keyframe have what they refer to, and the pictures from the keyframe on are counted.
class FrameDecoder {
public:
  static constexpr size_t KeptPicturesBudget = size_t(48) << 20;

  // Null when the stream is not video, has no decoder, is too large or cannot give the
  // wanted format.
  static std::unique_ptr<FrameDecoder> open(std::shared_ptr<Demuxer> demuxer, int streamIndex,
                                            const gdi::BITMAPINFOHEADER *wanted);
  ~FrameDecoder();

  // The packed DIB of frame `position`, or null.
  const void *frame(long position);

  const std::shared_ptr<Demuxer> &demuxer() const { return demuxer_; }
  int streamIndex() const { return streamIndex_; }
  // Whether this decoder gives the format `wanted` asks for.
  bool gives(const gdi::BITMAPINFOHEADER *wanted) const;

private:
  enum class Outcome { Found, Missing, FalseKeyframe };

  FrameDecoder(std::shared_ptr<Demuxer> demuxer, int streamIndex);
  AVStream *stream() const { return demuxer_->stream(streamIndex_); }
  // Decode index of the keyframe at or before decode index `index`, or -1.
  long keyframeAtOrBefore(long index) const;
  // Seeks so that `position` is decoded next, counting from its keyframe.
  bool startFor(long position);
  bool startAt(long from, long base);
  Outcome decodeUntil(long position);
  bool baseUnconfirmed() const;
  // The outcome when the frame cannot be given.
  Outcome missing() const;
  // The next picture out of the decoder into frame_, feeding it packets and draining it at
  // the end of the stream; false when no picture is left.
  bool nextPicture();
  void send(AVPacket *packet);
  void keepPalette();
  bool pack(const AVFrame *frame);
  // Keeps the picture in frame_, found at `position`, within the budget.
  void keepPicture(long position);
  const AVFrame *keptPicture(long position) const;
  void forgetPictures();
  const void *packed() const { return dib_.get() + dibLead_; }

  std::shared_ptr<Demuxer> demuxer_;
  int streamIndex_;
  long length_ = 0;
  int64_t firstTimestamp_ = 0; // decode index 0
  int wantedBits_ = 0;
  int wantedWidth_ = 0, wantedHeight_ = 0;
  bool wantedTopDown_ = false;
  bool reorders_ = false;
  bool keyframesTrusted_ = true; // the index's keyframes decode on their own

  ff::CodecPtr codec_;
  ff::FramePtr frame_;
  ff::PacketPtr packet_;
  ff::ScalerPtr scaler_;
  bool hasPalette_ = false; // the decoder was given the colour table

  // The current run of decoding, from one seek on.
  bool running_ = false;
  bool draining_ = false;
  bool damaged_ = false;     // an error since the last keyframe picture
  bool countBroken_ = false; // a picture counted from the keyframe may be missing
  bool seenFirst_ = false;   // a picture came out since the seek
  bool seenBase_ = false;    // the keyframe counted from came out
  long startedAt_ = 0;       // decode index of the packet decoding started at
  long base_ = 0;            // decode index of the keyframe pictures are counted from
  long counted_ = 0;         // pictures from that keyframe on out so far
  long lastPosition_ = -1;   // of the last picture out

  // The last pictures decoded, for steps back without decoding again: at most
  // KeptPicturesBudget bytes of decoded pictures (48 MiB: 15 pictures of 1920x1080 in 4:2:0).
  struct KeptPicture {
    long position;
    ff::FramePtr picture;
    size_t bytes;
  };
  std::deque<KeptPicture> kept_;
  size_t keptBytes_ = 0;

  ff::BufferPtr dib_;
  size_t dibCapacity_ = 0;
  size_t dibLead_ = 0;
  long dibPosition_ = -1;
};

} // namespace avifile

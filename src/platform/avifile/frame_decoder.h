#pragma once
// Decodes the frames of one video stream by position and packs them as DIBs.
#include "platform/avifile/demuxer.h"
#include "platform/gdi/dib.h"

#include <cstdint>

namespace avifile {

class FrameDecoder {
public:
  // Null when the stream is not video, has no decoder, or cannot give the wanted format.
  static std::unique_ptr<FrameDecoder> open(std::shared_ptr<Demuxer> demuxer, int streamIndex,
                                            long length, const gdi::BITMAPINFOHEADER *wanted);
  ~FrameDecoder();

  // The packed DIB of frame `position`, or null.
  const void *frame(long position);

private:
  enum class Outcome { Found, Overshot, Missing };

  FrameDecoder(std::shared_ptr<Demuxer> demuxer, int streamIndex, long length);
  bool seek(long position);
  bool rewind();
  Outcome decodeUntil(long position);
  // The next picture out of the decoder into frame_; false at the end of the stream.
  bool nextPicture();
  void keepPalette();
  long positionOf(const AVFrame *frame) const;
  bool calibrate();
  // The index entry of the keyframe shown at or before `position`, or -1.
  int keyframeEntry(long position) const;
  long keyframeBefore(long position) const;
  AVStream *stream() const { return demuxer_->stream(streamIndex_); }
  bool pack(const AVFrame *frame);
  const void *packed() const { return dib_.get() + dibLead_; }

  std::shared_ptr<Demuxer> demuxer_;
  int streamIndex_;
  long length_;
  int wantedBits_ = 0;
  int wantedWidth_ = 0, wantedHeight_ = 0;
  bool wantedTopDown_ = false;
  bool reorders_ = false;

  ff::CodecPtr codec_;
  ff::FramePtr frame_;
  ff::PacketPtr packet_;
  ff::ScalerPtr scaler_;
  bool draining_ = false;
  bool damaged_ = false;    // an error since the last keyframe
  bool hasPalette_ = false; // the decoder was given the colour table

  int64_t firstTimestamp_ = 0; // timestamp of position 0
  bool calibrated_ = false;
  long keyframeLag_ = 0; // positions between a keyframe's packet and its picture
  int64_t seekedKeyframe_ = AV_NOPTS_VALUE;
  long lastPosition_ = -1; // of the last picture out of the decoder, -1 after a seek
  long firstAfterSeek_ = -1;

  ff::BufferPtr dib_;
  size_t dibCapacity_ = 0;
  size_t dibLead_ = 0;
  long dibPosition_ = -1;
};

} // namespace avifile

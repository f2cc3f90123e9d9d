/*
 * Encodes BGR pictures and muxes them into an AVI file through FFmpeg. The constructor opens the
 * encoder, copies its parameters to the stream, then opens the file and writes the header. Each
 * write() scales a picture into one reused frame, and drain() moves the packets that come out to
 * the muxer. finish() flushes the encoder, then writes the trailer and closes the file.
 */
#include "platform/avicap/avi_writer.h"

#include "platform/avifile/ffmpeg_handles.h"
#include "platform/rtl/errors.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>

namespace avicap {

namespace ff = avifile::ff;

namespace {

void check(int result, const char *what) {
  if (result < 0) throw rtl::Exception(std::string(what) + ": " + ff::errorText(result));
}

// The encoder's pixel format nearest to the captured 24-bit pictures.
AVPixelFormat pixelFormatFor(const AVCodec *codec) {
  // An encoder that lists no formats gets YUV420P. Otherwise the order of the wanted list decides,
  // not the encoder's own, and the encoder's first format is the fallback.
  if (!codec->pix_fmts) return AV_PIX_FMT_YUV420P;
  for (AVPixelFormat wanted : {AV_PIX_FMT_BGR24, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV420P})
    for (const AVPixelFormat *format = codec->pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
      if (*format == wanted) return wanted;
  return codec->pix_fmts[0];
}

} // namespace

std::string localFileUrl(const std::string &path) {
  return "file:" + path;
}

struct AviWriter::Impl {
  ff::OutputPtr output;
  ff::CodecPtr encoder;
  AVStream *stream = nullptr;
  ff::FramePtr picture{av_frame_alloc()};
  ff::PacketPtr packet{av_packet_alloc()};
  ff::ScalerPtr scaler;
  int sourceWidth = 0, sourceHeight = 0;
  int64_t next = 0;
  bool finished = false;

  // A null frame starts the encoder's flush, after which it takes no more pictures.
  void drain(const AVFrame *frame) {
    check(avcodec_send_frame(encoder.get(), frame), "Encoding");
    for (;;) {
      const int result = avcodec_receive_packet(encoder.get(), packet.get());
      // EAGAIN means the encoder needs another picture first, EOF that the flush has given its
      // last packet; neither is an error.
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
      check(result, "Encoding");
      // The muxer may choose another stream time base when the header is written, so timestamps
      // are converted from the encoder's.
      av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      check(av_interleaved_write_frame(output.get(), packet.get()), "Writing the film");
    }
  }
};

AviWriter::AviWriter(const std::string &path, int width, int height, uint32_t microSecPerFrame,
                     const Compression &compression)
    : impl_(std::make_unique<Impl>()) {
  Impl &s = *impl_;
  if (!s.picture || !s.packet) throw rtl::Exception("Out of memory");
  const std::string url = localFileUrl(path);
  AVFormatContext *raw = nullptr;
  check(avformat_alloc_output_context2(&raw, nullptr, "avi", url.c_str()), "AVI output");
  s.output.reset(raw);

  const AVCodec *codec = compression.encoder.empty()
                             ? avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO)
                             : avcodec_find_encoder_by_name(compression.encoder.c_str());
  if (!codec) throw rtl::Exception("No encoder " + compression.encoder);
  s.encoder.reset(avcodec_alloc_context3(codec));
  if (!s.encoder) throw rtl::Exception("Out of memory");
  AVCodecContext *e = s.encoder.get();
  e->width = width;
  e->height = height;
  e->pix_fmt = compression.encoder.empty() ? AV_PIX_FMT_BGR24 : pixelFormatFor(codec);
  // One tick lasts one frame: 40000 microseconds reduce to 1/25 s, so 25 frames per second. The
  // value must not be zero, as it also divides below.
  av_reduce(&e->time_base.num, &e->time_base.den, microSecPerFrame, 1000000, INT32_MAX);
  e->framerate = av_inv_q(e->time_base);
  // About one second between key frames: 25 pictures at 40000 microseconds, and at least 1 for
  // films slower than one picture per second.
  e->gop_size = std::max(1, int(1000000 / microSecPerFrame));
  e->max_b_frames = 0;
  e->thread_count = 1;
  const int quality = std::clamp(compression.quality, 1, 100);
  if (codec->id == AV_CODEC_ID_H264) {
    av_opt_set(e->priv_data, "preset", "veryfast", 0);
    // A lower crf means better pictures: quality 100 gives 1, 50 gives 26 and 1 gives 50.5.
    av_opt_set_double(e->priv_data, "crf", 51.0 - quality / 2.0, 0);
  } else if (!compression.encoder.empty()) {
    e->flags |= AV_CODEC_FLAG_QSCALE;
    // Maps quality to a quantiser from 2 (best) to 31: 100 gives 2, 50 gives 2 + 1450 / 99 = 16,
    // and 1 gives 31.
    e->global_quality = FF_QP2LAMBDA * (2 + (100 - quality) * 29 / 99);
  }
  // Has to be set before the encoder is opened, which is when it produces its global headers.
  if (s.output->oformat->flags & AVFMT_GLOBALHEADER) e->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(e, codec, nullptr), "Opening the encoder");

  s.stream = avformat_new_stream(s.output.get(), nullptr);
  if (!s.stream) throw rtl::Exception("Out of memory");
  check(avcodec_parameters_from_context(s.stream->codecpar, e), "AVI output");
  s.stream->time_base = e->time_base;
  s.stream->avg_frame_rate = e->framerate;

  // The file is opened only now, so an encoder that fails to open leaves a file already at this
  // path untouched.
  check(avio_open(&s.output->pb, url.c_str(), AVIO_FLAG_WRITE), ("Cannot write " + path).c_str());
  check(avformat_write_header(s.output.get(), nullptr), "Writing the film");

  s.picture->format = e->pix_fmt;
  s.picture->width = width;
  s.picture->height = height;
  // Needs the format and size set above to work out the planes.
  check(av_frame_get_buffer(s.picture.get(), 0), "Out of memory");
}

// finish() can throw, and an exception leaving a destructor would end the program.
AviWriter::~AviWriter() {
  if (impl_->finished || !impl_->output || !impl_->output->pb) return;
  try {
    finish();
  } catch (...) {
  }
}

void AviWriter::write(const Frame &frame) {
  Impl &s = *impl_;
  if (s.finished) throw rtl::Exception("The film is already complete");
  // The scaler is kept between pictures and rebuilt only when the source size changes.
  if (!s.scaler || s.sourceWidth != frame.width || s.sourceHeight != frame.height) {
    s.scaler.reset(sws_getContext(frame.width, frame.height, AV_PIX_FMT_BGR24, s.encoder->width,
                                  s.encoder->height, s.encoder->pix_fmt, SWS_BILINEAR, nullptr,
                                  nullptr, nullptr));
    if (!s.scaler) throw rtl::Exception("Cannot convert the pictures");
    s.sourceWidth = frame.width;
    s.sourceHeight = frame.height;
  }
  // The encoder may still hold a reference to the previous picture's buffer; this gives the frame
  // a buffer of its own before it is overwritten.
  check(av_frame_make_writable(s.picture.get()), "Out of memory");
  const uint8_t *planes[4] = {frame.bgr.data(), nullptr, nullptr, nullptr};
  const int strides[4] = {frame.stride, 0, 0, 0};
  sws_scale(s.scaler.get(), planes, strides, 0, frame.height, s.picture->data, s.picture->linesize);
  s.picture->pts = s.next++;
  s.drain(s.picture.get());
}

void AviWriter::finish() {
  Impl &s = *impl_;
  if (s.finished) return;
  // Set before the work, so that after a failure the destructor does not complete the file a
  // second time.
  s.finished = true;
  // The index and headers are written even when the last pictures could not be.
  std::string failure;
  try {
    s.drain(nullptr);
  } catch (const rtl::Exception &error) {
    failure = error.message();
  }
  const int trailer = av_write_trailer(s.output.get());
  const int closed = avio_closep(&s.output->pb);
  // The encoder's failure is reported first, and only after the file has been closed.
  if (!failure.empty()) throw rtl::Exception(failure);
  check(trailer, "Completing the film");
  check(closed, "Completing the film");
}

int64_t AviWriter::framesWritten() const {
  return impl_->next;
}

} // namespace avicap

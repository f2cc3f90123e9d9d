#include "platform/avicap/frame_source.h"

#include "platform/avifile/ffmpeg_handles.h"
#include "platform/rtl/errors.h"

extern "C" {
#include <libavdevice/avdevice.h>
#include <libavutil/imgutils.h>
}

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace avicap {

namespace ff = avifile::ff;

namespace {

constexpr int MaxSide = 8192;

int interruptRequested(void *opaque) {
  return static_cast<std::atomic<bool> *>(opaque)->load() ? 1 : 0;
}

} // namespace

struct FrameSource::Impl {
  std::atomic<bool> interrupted{false};
  std::mutex mutex;
  std::condition_variable wake;
  ff::InputPtr input;
  ff::CodecPtr decoder;
  ff::FramePtr decoded{av_frame_alloc()};
  ff::PacketPtr packet{av_packet_alloc()};
  ff::ScalerPtr scaler;
  int scalerWidth = 0, scalerHeight = 0, scalerFormat = -1;
  int stream = -1;
  bool paced = false;
  bool draining = false;
  std::string endText; // why the input ended
  uint64_t sequence = 0;
  // Pacing: the wall-clock time of timestamp `firstPts`.
  bool started = false;
  int64_t firstPts = 0;
  Clock::time_point origin;

  // Waits until `when` unless interrupted first.
  void sleepUntil(Clock::time_point when) {
    std::unique_lock lock(mutex);
    wake.wait_until(lock, when, [this] { return interrupted.load(); });
  }

  void pace(int64_t pts) {
    if (!paced || pts == AV_NOPTS_VALUE) return;
    const AVRational base = input->streams[stream]->time_base;
    const auto now = Clock::now();
    if (!started) {
      started = true;
      firstPts = pts;
      origin = now;
      return;
    }
    const auto due =
        origin + std::chrono::microseconds(av_rescale_q(pts - firstPts, base, {1, 1000000}));
    // Far behind (a stalled reader): start again from now rather than rush to catch up.
    if (now - due > std::chrono::seconds(1)) {
      firstPts = pts;
      origin = now;
      return;
    }
    sleepUntil(due);
  }

  bool convert(Frame &frame) {
    const int width = decoded->width, height = decoded->height;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) return false;
    if (!scaler || scalerWidth != width || scalerHeight != height ||
        scalerFormat != decoded->format) {
      scaler.reset(sws_getContext(width, height, AVPixelFormat(decoded->format), width, height,
                                  AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
      if (!scaler) return false;
      scalerWidth = width;
      scalerHeight = height;
      scalerFormat = decoded->format;
    }
    frame.width = width;
    frame.height = height;
    frame.stride = rowStride(width);
    frame.bgr.assign(size_t(frame.stride) * height, 0);
    uint8_t *planes[4] = {frame.bgr.data(), nullptr, nullptr, nullptr};
    int strides[4] = {frame.stride, 0, 0, 0};
    sws_scale(scaler.get(), decoded->data, decoded->linesize, 0, height, planes, strides);
    return true;
  }
};

FrameSource::FrameSource(const DriverInfo &driver, const VideoFormat &format)
    : impl_(std::make_unique<Impl>()) {
  avdevice_register_all();
  const AVInputFormat *inputFormat = av_find_input_format(driver.format.c_str());
  if (!inputFormat) throw rtl::Exception("Unknown capture input: " + driver.format);
  std::string url = driver.url;
  AVDictionary *rawOptions = nullptr;
  const bool sized = format.width > 0 && format.height > 0;
  if (driver.kind == DriverInfo::Kind::V4L2) {
    if (sized)
      av_dict_set(&rawOptions, "video_size",
                  (std::to_string(format.width) + "x" + std::to_string(format.height)).c_str(), 0);
    if (!format.pixelFormat.empty())
      av_dict_set(&rawOptions, "input_format", format.pixelFormat.c_str(), 0);
  } else if (sized && driver.format == "lavfi") {
    url += ",scale=" + std::to_string(format.width) + ":" + std::to_string(format.height);
  }
  std::unique_ptr<AVDictionary, ff::DictionaryFreer> options(rawOptions);

  AVFormatContext *context = avformat_alloc_context();
  if (!context) throw rtl::Exception("Out of memory");
  context->interrupt_callback = {interruptRequested, &impl_->interrupted};
  AVDictionary *passed = options.release();
  const int opened = avformat_open_input(&context, url.c_str(), inputFormat, &passed);
  options.reset(passed);
  if (opened < 0) throw rtl::Exception("Cannot open " + driver.name + ": " + ff::errorText(opened));
  impl_->input.reset(context);

  int stream = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0 || context->streams[stream]->codecpar->width <= 0) {
    avformat_find_stream_info(context, nullptr);
    stream = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  }
  if (stream < 0) throw rtl::Exception(driver.name + " gives no video");
  impl_->stream = stream;
  const AVCodecParameters *parameters = context->streams[stream]->codecpar;
  const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
  if (!codec) throw rtl::Exception(driver.name + ": no decoder for its video");
  impl_->decoder.reset(avcodec_alloc_context3(codec));
  if (!impl_->decoder || avcodec_parameters_to_context(impl_->decoder.get(), parameters) < 0)
    throw rtl::Exception("Out of memory");
  impl_->decoder->thread_count = 1;
  if (avcodec_open2(impl_->decoder.get(), codec, nullptr) < 0)
    throw rtl::Exception(driver.name + ": cannot decode its video");
  if (!impl_->decoded || !impl_->packet) throw rtl::Exception("Out of memory");
  impl_->paced = driver.kind != DriverInfo::Kind::V4L2;
}

FrameSource::~FrameSource() = default;

void FrameSource::interrupt() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->interrupted = true;
  }
  impl_->wake.notify_all();
}

bool FrameSource::read(Frame &frame, std::string &error) {
  Impl &s = *impl_;
  for (;;) {
    if (s.interrupted) {
      error = "Interrupted";
      return false;
    }
    const int received = avcodec_receive_frame(s.decoder.get(), s.decoded.get());
    if (received == 0) {
      s.pace(s.decoded->best_effort_timestamp);
      const bool converted = s.convert(frame);
      av_frame_unref(s.decoded.get());
      if (!converted) {
        error = "The driver gave a picture that cannot be shown";
        return false;
      }
      if (s.interrupted) {
        error = "Interrupted";
        return false;
      }
      frame.arrival = Clock::now();
      frame.sequence = ++s.sequence;
      return true;
    }
    if (received == AVERROR_EOF) {
      error = s.endText;
      return false;
    }
    if (received != AVERROR(EAGAIN)) {
      error = "Driver error: " + ff::errorText(received);
      return false;
    }
    if (s.draining) {
      error = s.endText;
      return false;
    }
    const int read = av_read_frame(s.input.get(), s.packet.get());
    if (read == AVERROR(EAGAIN)) {
      s.sleepUntil(Clock::now() + std::chrono::milliseconds(5));
      continue;
    }
    if (read < 0) {
      if (s.interrupted) continue;
      // The end of the input: give the pictures still in the decoder, then stop.
      s.draining = true;
      s.endText = read == AVERROR_EOF ? "The driver stopped giving pictures"
                                      : "Driver error: " + ff::errorText(read);
      avcodec_send_packet(s.decoder.get(), nullptr);
      continue;
    }
    if (s.packet->stream_index == s.stream) avcodec_send_packet(s.decoder.get(), s.packet.get());
    av_packet_unref(s.packet.get());
  }
}

std::vector<VideoFormat> commonSizes() {
  std::vector<VideoFormat> sizes;
  for (auto [width, height] : {std::pair{160, 120}, {320, 240}, {352, 288}, {640, 480}})
    sizes.push_back({"", width, height, std::to_string(width) + " x " + std::to_string(height)});
  return sizes;
}

} // namespace avicap

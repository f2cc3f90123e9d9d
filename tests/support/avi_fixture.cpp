// Writes the test films with libavformat's AVI muxer and libavcodec's encoders.
#include "support/avi_fixture.h"

#include "platform/avifile/ffmpeg_handles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

namespace support {
namespace {

// A frame's number is drawn as 16 blocks, one bit each, with bit = row * 4 + column. Number 6 has
// bits 1 and 2 set, so the second and third blocks of the top row are bright. Higher bits are not
// drawn: 65536 looks like 0. frameIndices paints this layout and readFrameNumber decodes it, so
// both must agree on it.
constexpr int GridColumns = 4;
constexpr int GridRows = 4;

struct OutputCloser {
  // avformat_free_context does not close the file, so pb goes first. This also runs when a check
  // throws halfway through a film.
  void operator()(AVFormatContext *c) const {
    if (c && c->pb) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};
using OutputPtr = std::unique_ptr<AVFormatContext, OutputCloser>;
using avifile::ff::CodecPtr;
using avifile::ff::FramePtr;
using avifile::ff::PacketPtr;
using avifile::ff::ScalerPtr;

void check(int result, const char *what) {
  if (result < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw std::runtime_error(std::string(what) + ": " + text);
  }
}

// Brightness of a colour index: 0..127 give 16..47 and 128..255 give 200..231, so index 130 gives
// 200 + 2 / 2 = 201. The wide gap between the two ranges is what lets readFrameNumber tell a clear
// bit from a set one after lossy coding.
int level(int index) {
  return (index < 128 ? 16 : 200) + (index % 64) / 2;
}

// One encoder feeding one stream of the muxer.
struct Track {
  AVStream *stream = nullptr;
  CodecPtr encoder;
};

// Opens the encoder before making the stream, because the stream's parameters are copied from the
// opened encoder. `setup` therefore has to fill in everything avcodec_open2 needs. Streams are
// numbered in the order of the calls.
Track addTrack(AVFormatContext *out, const AVCodec *codec,
               const std::function<void(AVCodecContext *)> &setup) {
  if (!codec) throw std::runtime_error("no such encoder");
  Track track;
  track.encoder.reset(avcodec_alloc_context3(codec));
  if (!track.encoder) throw std::runtime_error("out of memory");
  setup(track.encoder.get());
  // Must be set before avcodec_open2: the encoder then puts its headers into extradata, which the
  // copy below hands to the muxer.
  if (out->oformat->flags & AVFMT_GLOBALHEADER) track.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(track.encoder.get(), codec, nullptr), "avcodec_open2");
  track.stream = avformat_new_stream(out, nullptr);
  if (!track.stream) throw std::runtime_error("avformat_new_stream");
  check(avcodec_parameters_from_context(track.stream->codecpar, track.encoder.get()),
        "avcodec_parameters_from_context");
  // Only a wish: avformat_write_header may choose another time base, which is why encode rescales.
  track.stream->time_base = track.encoder->time_base;
  return track;
}

// Sends one frame (null to drain) and writes every packet that comes out.
void encode(AVFormatContext *out, Track &track, const AVFrame *frame) {
  check(avcodec_send_frame(track.encoder.get(), frame), "avcodec_send_frame");
  PacketPtr packet(av_packet_alloc());
  // One frame sent can give no packet or several, since B-frames hold pictures back. EAGAIN means
  // the encoder wants more input, and EOF that a drain is complete; both end the call normally.
  for (;;) {
    int result = avcodec_receive_packet(track.encoder.get(), packet.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
    check(result, "avcodec_receive_packet");
    av_packet_rescale_ts(packet.get(), track.encoder->time_base, track.stream->time_base);
    packet->stream_index = track.stream->index;
    // Takes over the packet's data and leaves the packet blank, so the same one serves the next
    // round.
    check(av_interleaved_write_frame(out, packet.get()), "av_interleaved_write_frame");
  }
}

OutputPtr openOutput(const std::string &path, const char *muxer = "avi") {
  AVFormatContext *raw = nullptr;
  check(avformat_alloc_output_context2(&raw, nullptr, muxer, path.c_str()), muxer);
  // Owned before avio_open, so that a path that cannot be opened still frees the context.
  OutputPtr out(raw);
  check(avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE), "avio_open");
  return out;
}

AVPixelFormat encoderFormat(FilmCodec codec) {
  switch (codec) {
  case FilmCodec::Mjpeg:
    return AV_PIX_FMT_YUVJ420P;
  case FilmCodec::Raw24:
    return AV_PIX_FMT_BGR24;
  case FilmCodec::Pal8:
    return AV_PIX_FMT_PAL8;
  case FilmCodec::Mpeg4:
  case FilmCodec::Mpeg2:
  case FilmCodec::H264:
    return AV_PIX_FMT_YUV420P;
  }
  return AV_PIX_FMT_NONE;
}

const AVCodec *encoderOf(FilmCodec codec) {
  switch (codec) {
  case FilmCodec::Mjpeg:
    return avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  case FilmCodec::Raw24:
  case FilmCodec::Pal8:
    return avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
  case FilmCodec::Mpeg4:
    return avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  case FilmCodec::Mpeg2:
    return avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
  case FilmCodec::H264:
    // Asked for by name because setUpReordering sets options of x264 itself. Null when libavcodec
    // was built without it.
    return avcodec_find_encoder_by_name("libx264");
  }
  return nullptr;
}

// Settings of the encoders with B-frames: two of them, fine quantisers so that the drawn
// numbers stay readable.
void setUpReordering(AVCodecContext *c, FilmCodec codec) {
  c->max_b_frames = 2;
  if (codec == FilmCodec::H264) {
    av_opt_set(c->priv_data, "preset", "veryfast", 0);
    av_opt_set(c->priv_data, "qp", "12", 0);
    // Fixes the GOP pattern whatever the pictures show: no extra keyframes at scene cuts, always
    // the full run of B-frames, and B-frames allowed to refer across a keyframe.
    av_opt_set(c->priv_data, "x264-params", "scenecut=0:open-gop=1:b-adapt=0", 0);
    // With the shortest interval equal to the longest, keyframes come at a steady distance.
    c->keyint_min = c->gop_size;
    return;
  }
  // Constant quantiser instead of a target bit rate; FF_QP2LAMBDA turns quantiser 3 into the
  // lambda units of global_quality.
  c->flags |= AV_CODEC_FLAG_QSCALE;
  c->global_quality = FF_QP2LAMBDA * 3;
}

// Fills `frame` (already allocated in its format) with the picture of frame `number`.
void paintFrame(AVFrame *frame, SwsContext *scaler, int number) {
  const int width = frame->width, height = frame->height;
  // Palettized frames bypass the scaler, which may be null here: the indices go to plane 0 and the
  // colour table to plane 1. Rows are copied singly because linesize can be larger than the width.
  if (frame->format == AV_PIX_FMT_PAL8) {
    const std::vector<uint8_t> indices = frameIndices(width, height, number);
    for (int y = 0; y < height; ++y)
      std::memcpy(frame->data[0] + y * frame->linesize[0], indices.data() + y * width, width);
    std::memcpy(frame->data[1], filmPalette().data(), AVPALETTE_SIZE);
    return;
  }
  // Format_RGB32 lies in memory as B, G, R, A on little-endian machines, matching the
  // AV_PIX_FMT_BGRA the callers give their scaler.
  const QImage picture = framePicture(width, height, number);
  const uint8_t *source[1] = {picture.constBits()};
  const int stride[1] = {int(picture.bytesPerLine())};
  sws_scale(scaler, source, stride, 0, height, frame->data, frame->linesize);
}

QByteArray readFile(const std::string &path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + path);
  return file.readAll();
}

void writeFile(const std::string &path, const QByteArray &bytes) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path);
}

// Offset of the data of the first chunk `fourcc` of the headers (they come before any frame).
qsizetype chunkData(const QByteArray &bytes, const char *fourcc) {
  const qsizetype at = bytes.indexOf(QByteArray(fourcc, 4));
  const qsizetype movi = bytes.indexOf("movi");
  // A match after "movi" would be frame data that happens to hold the same four bytes.
  if (at < 0 || (movi >= 0 && at > movi)) throw std::runtime_error(std::string("no ") + fourcc);
  // Skips the fourcc and the 32-bit chunk size: an "avih" at byte 24 has its data at 32.
  return at + 8;
}

// RIFF numbers are little-endian: 0x12345678 is stored as 78 56 34 12.
void put32(QByteArray &bytes, qsizetype at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = char(value >> (8 * i));
}

uint32_t get32(const QByteArray &bytes, qsizetype at) {
  uint32_t value = 0;
  // Each byte passes through uint8_t, or values from 0x80 up could be sign-extended and spoil the
  // higher bits.
  for (int i = 0; i < 4; ++i)
    value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
  return value;
}

// Offsets in the main header and in a stream header.
constexpr qsizetype MainFlags = 12, MainTotalFrames = 16, MainWidth = 32, MainHeight = 36;
constexpr qsizetype StreamLength = 32;
constexpr qsizetype FormatWidth = 4, FormatHeight = 8;
constexpr uint32_t HasIndex = 0x10;

} // namespace

void removeIndex(const std::string &path) {
  QByteArray bytes = readFile(path);
  // The index follows the frames, so the last match is taken; frame data could contain the same
  // bytes. Without a match, -1 lies before "movi" and the check throws.
  const qsizetype index = bytes.lastIndexOf("idx1");
  if (index < bytes.indexOf("movi")) throw std::runtime_error("no idx1");
  // The new name has the same length, so no chunk size or offset in the file changes.
  bytes.replace(index, 4, "JUNK");
  const qsizetype main = chunkData(bytes, "avih");
  put32(bytes, main + MainFlags, get32(bytes, main + MainFlags) & ~HasIndex);
  writeFile(path, bytes);
}

// The file is written only after both chunks have been found, so a throw from chunkData leaves it
// as it was.
void patchFrameCount(const std::string &path, uint32_t frames) {
  QByteArray bytes = readFile(path);
  put32(bytes, chunkData(bytes, "avih") + MainTotalFrames, frames);
  // The first "strh" belongs to stream 0, which is the sound in a film from writeAudioFirstFilm.
  put32(bytes, chunkData(bytes, "strh") + StreamLength, frames);
  writeFile(path, bytes);
}

// Needs the video as first stream, since only a video "strf" holds a width and height at these
// offsets. Negative sizes keep their bit pattern: -240 is stored as 0xFFFFFF10.
void patchFrameSize(const std::string &path, int32_t width, int32_t height) {
  QByteArray bytes = readFile(path);
  const qsizetype main = chunkData(bytes, "avih"), format = chunkData(bytes, "strf");
  put32(bytes, main + MainWidth, uint32_t(width));
  put32(bytes, main + MainHeight, uint32_t(height));
  put32(bytes, format + FormatWidth, uint32_t(width));
  put32(bytes, format + FormatHeight, uint32_t(height));
  writeFile(path, bytes);
}

const char *filmCodecName(FilmCodec codec) {
  switch (codec) {
  case FilmCodec::Mjpeg:
    return "mjpeg";
  case FilmCodec::Raw24:
    return "raw24";
  case FilmCodec::Pal8:
    return "pal8";
  case FilmCodec::Mpeg4:
    return "mpeg4";
  case FilmCodec::Mpeg2:
    return "mpeg2";
  case FilmCodec::H264:
    return "h264";
  }
  return "?";
}

// Uses the lookup that writeFilmAs passes to addTrack, where a null encoder throws.
bool canWriteFilm(FilmCodec codec) {
  return encoderOf(codec) != nullptr;
}

const std::array<QRgb, 256> &filmPalette() {
  static const std::array<QRgb, 256> palette = [] {
    std::array<QRgb, 256> colours{};
    for (int i = 0; i < 256; ++i) {
      const int l = level(i);
      // Green stays exactly at the level, and readFrameNumber measures green alone. Blue varies so
      // that indices of equal level can differ: 0 and 1 both have level 16, but blue 16 and 53.
      // The cap matters for index 254, where 231 + 38 would overflow a byte.
      colours[i] = qRgb(l, l, std::min(255, l + (i * 37) % 48));
    }
    return colours;
  }();
  return palette;
}

std::vector<uint8_t> frameIndices(int width, int height, int number) {
  std::vector<uint8_t> indices(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    const int row = std::min(GridRows - 1, y * GridRows / height);
    for (int x = 0; x < width; ++x) {
      const int column = std::min(GridColumns - 1, x * GridColumns / width);
      const bool bit = (number >> (row * GridColumns + column)) & 1;
      // The diagonal pattern stays below 64, so it never disturbs the 128 that marks a set bit. At
      // x = 10, y = 4 it gives 5 + 12 = 17, or 145 in a bright block.
      indices[size_t(y) * width + x] = uint8_t((bit ? 128 : 0) + (x / 2 + y * 3) % 64);
    }
  }
  return indices;
}

// Uses the same indices and palette that paintFrame copies into Pal8 frames, so films of either
// kind show the same picture.
QImage framePicture(int width, int height, int number) {
  QImage picture(width, height, QImage::Format_RGB32);
  const std::vector<uint8_t> indices = frameIndices(width, height, number);
  const auto &palette = filmPalette();
  for (int y = 0; y < height; ++y) {
    auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
    for (int x = 0; x < width; ++x)
      line[x] = palette[indices[size_t(y) * width + x]];
  }
  return picture;
}

int readFrameNumber(const QImage &picture) {
  // Smaller blocks could leave no pixels in their middle half; 4 pixels a side leave 2.
  if (picture.width() < 4 * GridColumns || picture.height() < 4 * GridRows) return -1;
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  int number = 0;
  for (int bit = 0; bit < GridColumns * GridRows; ++bit) {
    const int column = bit % GridColumns, row = bit / GridColumns;
    // In a picture 320 wide, column 1 spans 80..159 and its middle half 100..139.
    const int x0 = column * rgb.width() / GridColumns,
              x1 = (column + 1) * rgb.width() / GridColumns;
    const int y0 = row * rgb.height() / GridRows, y1 = (row + 1) * rgb.height() / GridRows;
    // The middle half of the block, away from edges blurred by lossy codecs.
    long sum = 0, count = 0;
    for (int y = y0 + (y1 - y0) / 4; y < y1 - (y1 - y0) / 4; ++y) {
      const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
      for (int x = x0 + (x1 - x0) / 4; x < x1 - (x1 - x0) / 4; ++x, ++count)
        sum += qGreen(line[x]);
    }
    const long mean = sum / std::max(1L, count);
    // Undamaged blocks average 16..47 or 200..231. A mean from 100 to 156 fits neither, and one
    // such block makes the whole picture unreadable. A black picture reads as 0, a number the film
    // writers never paint, as they count from 1.
    if (mean > 156)
      number |= 1 << bit;
    else if (mean >= 100)
      return -1;
  }
  return number;
}

void writeTestFilm(const std::string &path, FilmCodec codec, int width, int height, int frameCount,
                   int gop) {
  writeFilmAs(path, "avi", codec, width, height, frameCount, gop);
}

void writeFilmAs(const std::string &path, const char *muxer, FilmCodec codec, int width, int height,
                 int frameCount, int gop) {
  OutputPtr out = openOutput(path, muxer);
  const AVPixelFormat format = encoderFormat(codec);
  Track video = addTrack(out.get(), encoderOf(codec), [&](AVCodecContext *c) {
    c->width = width;
    c->height = height;
    c->pix_fmt = format;
    // Timestamps count frames, so pts 25 is one second.
    c->time_base = AVRational{1, 25};
    c->framerate = AVRational{25, 1};
    c->gop_size = gop;
    c->thread_count = 1;
    if (codec == FilmCodec::Mjpeg) {
      c->flags |= AV_CODEC_FLAG_QSCALE;
      c->global_quality = FF_QP2LAMBDA * 3;
      c->color_range = AVCOL_RANGE_JPEG;
    }
    if (codec == FilmCodec::Mpeg4 || codec == FilmCodec::Mpeg2 || codec == FilmCodec::H264)
      setUpReordering(c, codec);
  });
  // Every stream must exist by now, and the packets can only follow the header.
  check(avformat_write_header(out.get(), nullptr), "avformat_write_header");

  FramePtr frame(av_frame_alloc());
  frame->format = format;
  frame->width = width;
  frame->height = height;
  check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer");
  ScalerPtr scaler(sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, format, SWS_POINT,
                                  nullptr, nullptr, nullptr));
  // swscale cannot write PAL8, so a missing scaler is an error only for the other formats.
  if (format != AV_PIX_FMT_PAL8 && !scaler) throw std::runtime_error("sws_getContext");
  for (int k = 1; k <= frameCount; ++k) {
    // The encoder may still hold the previous picture for reordering; this gives the frame a fresh
    // buffer in that case instead of painting over it.
    check(av_frame_make_writable(frame.get()), "av_frame_make_writable");
    paintFrame(frame.get(), scaler.get(), k);
    // Painted numbers start at 1 but timestamps at 0: number 1 is shown at pts 0.
    frame->pts = k - 1;
    encode(out.get(), video, frame.get());
  }
  // Draining brings out the pictures held back for B-frames. It must precede the trailer, which
  // completes the file.
  encode(out.get(), video, nullptr);
  check(av_write_trailer(out.get()), "av_write_trailer");
}

void writeAudioFirstFilm(const std::string &path, int width, int height, int frameCount) {
  OutputPtr out = openOutput(path);
  constexpr int SampleRate = 8000;
  // Added before the video so that the sound becomes stream 0.
  Track audio =
      addTrack(out.get(), avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE), [](AVCodecContext *c) {
        c->sample_fmt = AV_SAMPLE_FMT_S16;
        c->sample_rate = SampleRate;
        av_channel_layout_default(&c->ch_layout, 1);
        c->time_base = AVRational{1, SampleRate};
      });
  Track video =
      addTrack(out.get(), avcodec_find_encoder(AV_CODEC_ID_MJPEG), [&](AVCodecContext *c) {
        c->width = width;
        c->height = height;
        c->pix_fmt = AV_PIX_FMT_YUVJ420P;
        c->color_range = AVCOL_RANGE_JPEG;
        c->time_base = AVRational{1, 25};
        c->thread_count = 1;
      });
  check(avformat_write_header(out.get(), nullptr), "avformat_write_header");

  FramePtr picture(av_frame_alloc());
  picture->format = AV_PIX_FMT_YUVJ420P;
  picture->width = width;
  picture->height = height;
  check(av_frame_get_buffer(picture.get(), 0), "av_frame_get_buffer");
  ScalerPtr scaler(sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height,
                                  AV_PIX_FMT_YUVJ420P, SWS_POINT, nullptr, nullptr, nullptr));
  FramePtr sound(av_frame_alloc());
  sound->format = AV_SAMPLE_FMT_S16;
  sound->sample_rate = SampleRate;
  av_channel_layout_default(&sound->ch_layout, 1);
  // 8000 / 25 = 320 samples, exactly the length of one picture.
  sound->nb_samples = SampleRate / 25;
  check(av_frame_get_buffer(sound.get(), 0), "av_frame_get_buffer");
  for (int k = 1; k <= frameCount; ++k) {
    check(av_frame_make_writable(sound.get()), "av_frame_make_writable");
    auto *samples = reinterpret_cast<int16_t *>(sound->data[0]);
    // A 200 Hz square wave: 40 samples a period, so 320 samples hold 8 whole periods and the wave
    // runs on smoothly into the next frame.
    for (int i = 0; i < sound->nb_samples; ++i)
      samples[i] = int16_t((i % 40 < 20 ? 1 : -1) * 3000);
    // Counted in samples: for k = 3 it is 640, or 80 ms, the same moment as picture pts 2.
    sound->pts = int64_t(k - 1) * sound->nb_samples;
    encode(out.get(), audio, sound.get());
    check(av_frame_make_writable(picture.get()), "av_frame_make_writable");
    paintFrame(picture.get(), scaler.get(), k);
    picture->pts = k - 1;
    encode(out.get(), video, picture.get());
  }
  encode(out.get(), audio, nullptr);
  encode(out.get(), video, nullptr);
  check(av_write_trailer(out.get()), "av_write_trailer");
}

} // namespace support

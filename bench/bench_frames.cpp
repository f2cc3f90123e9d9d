// Reading frames through the AVI file functions, the way the program does, against a plain
// FFmpeg decode of the same frames. Each benchmark times both and reports their ratio.
#include "app/tform1.h"
#include "platform/avifile/avifile.h"
#include "platform/avifile/ffmpeg_handles.h"
#include "platform/gdi/dib.h"
#include "support/avi_fixture.h"
#include "support/scripted_dialogs.h"

#include <QApplication>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace avifile;
namespace fs = std::filesystem;

namespace {

constexpr int Width = 640, Height = 480, Frames = 300, Gop = 120;

struct Films {
  fs::path folder;
  std::string mjpeg, raw, mpeg4;
};

Films &films() {
  static Films f = [] {
    Films made;
    made.folder = fs::temp_directory_path() / ("bench_frames_" + std::to_string(::getpid()));
    fs::create_directories(made.folder);
    made.mjpeg = (made.folder / "mjpeg.avi").string();
    made.raw = (made.folder / "raw.avi").string();
    made.mpeg4 = (made.folder / "mpeg4.avi").string();
    support::writeTestFilm(made.mjpeg, support::FilmCodec::Mjpeg, Width, Height, Frames, 1);
    support::writeTestFilm(made.raw, support::FilmCodec::Raw24, Width, Height, Frames, 1);
    support::writeTestFilm(made.mpeg4, support::FilmCodec::Mpeg4, Width, Height, Frames, Gop);
    return made;
  }();
  return f;
}

const std::string &filmFor(int codec) {
  return codec == 0 ? films().mjpeg : films().raw;
}

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void writeBmp(const std::string &path, const BITMAPINFOHEADER *dib) {
  const uint32_t offset = uint32_t(14 + gdi::dibBitsOffset(dib));
  const uint32_t size = offset + dib->biSizeImage;
  uint8_t fileHeader[14] = {'B', 'M'};
  std::memcpy(fileHeader + 2, &size, 4);
  std::memcpy(fileHeader + 10, &offset, 4);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(fileHeader), sizeof fileHeader);
  out.write(reinterpret_cast<const char *>(dib), std::streamsize(size - 14));
}

// The program's way: a whole open/stream/info/decoder/frame/close cycle for one frame.
template <typename Use> bool readWithAviFile(const std::string &path, long position, Use use) {
  PAVIFILE file = nullptr;
  if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) != AVIERR_OK) return false;
  PAVISTREAM stream = nullptr;
  bool ok = false;
  if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == AVIERR_OK) {
    AVISTREAMINFOA info{};
    AVIStreamInfo(stream, &info, sizeof info);
    if (PGETFRAME frames = AVIStreamGetFrameOpen(stream, nullptr)) {
      if (const void *dib = AVIStreamGetFrame(frames, position)) {
        use(static_cast<const BITMAPINFOHEADER *>(dib));
        ok = true;
      }
      AVIStreamGetFrameClose(frames);
    }
    AVIStreamRelease(stream);
  }
  AVIFileRelease(file);
  return ok;
}

// Plain FFmpeg: open, seek, decode to the frame, convert to a bottom-up 24-bit DIB.
class PlainReader {
public:
  explicit PlainReader(const std::string &path) {
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), av_find_input_format("avi"), nullptr) < 0) return;
    format_.reset(raw);
    const AVCodecParameters *par = format_->streams[0]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(par->codec_id);
    codec_.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(codec_.get(), par);
    codec_->thread_count = 1;
    if (avcodec_open2(codec_.get(), codec, nullptr) < 0) codec_.reset();
    frame_.reset(av_frame_alloc());
    packet_.reset(av_packet_alloc());
    dib_.assign(sizeof(BITMAPINFOHEADER), 0);
  }

  bool ok() const { return format_ && codec_; }

  bool seek(int64_t timestamp) {
    avcodec_flush_buffers(codec_.get());
    return av_seek_frame(format_.get(), 0, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
  }

  // The next decoded frame as a DIB, null at the end; with `only`, other frames are decoded
  // but not converted (and give the previous DIB).
  const BITMAPINFOHEADER *next(int64_t *timestamp, int64_t only = AV_NOPTS_VALUE) {
    for (;;) {
      if (avcodec_receive_frame(codec_.get(), frame_.get()) == 0) {
        *timestamp = frame_->best_effort_timestamp;
        if (only == AV_NOPTS_VALUE || *timestamp == only) pack();
        av_frame_unref(frame_.get());
        return reinterpret_cast<const BITMAPINFOHEADER *>(dib_.data());
      }
      if (ended_) return nullptr;
      if (av_read_frame(format_.get(), packet_.get()) < 0) {
        avcodec_send_packet(codec_.get(), nullptr);
        ended_ = true;
        continue;
      }
      avcodec_send_packet(codec_.get(), packet_.get());
      av_packet_unref(packet_.get());
    }
  }

private:
  void pack() {
    const int w = frame_->width, h = frame_->height;
    const size_t stride = gdi::dibStride(w, 24);
    dib_.assign(sizeof(BITMAPINFOHEADER) + stride * h, 0);
    auto *header = reinterpret_cast<BITMAPINFOHEADER *>(dib_.data());
    *header = BITMAPINFOHEADER{40, w, h, 1, 24, gdi::BI_RGB, uint32_t(stride * h), 0, 0, 0, 0};
    scaler_ = sws_getCachedContext(scaler_, w, h, AVPixelFormat(frame_->format), w, h,
                                   AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr);
    uint8_t *planes[4] = {dib_.data() + 40 + stride * (h - 1)};
    int strides[4] = {-int(stride)};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, h, planes, strides);
  }

  struct ScalerHolder {
    SwsContext *s = nullptr;
    ~ScalerHolder() { sws_freeContext(s); }
    operator SwsContext *() const { return s; }
    ScalerHolder &operator=(SwsContext *n) {
      s = n;
      return *this;
    }
  };
  avifile::ff::InputPtr format_;
  avifile::ff::CodecPtr codec_;
  avifile::ff::FramePtr frame_;
  avifile::ff::PacketPtr packet_;
  ScalerHolder scaler_;
  std::vector<uint8_t> dib_;
  bool ended_ = false;
};

// `first` is the timestamp of the first picture: 0, or the decoder's delay with B-frames;
// seeking by packet timestamp lands on a keyframe shown at or before the position.
const BITMAPINFOHEADER *plainFrame(PlainReader &reader, long position, int64_t first = 0) {
  if (!reader.ok() || !reader.seek(position)) return nullptr;
  int64_t timestamp = -1;
  while (const BITMAPINFOHEADER *dib = reader.next(&timestamp, first + position))
    if (timestamp == first + position) return dib;
  return nullptr;
}

int64_t firstPictureTimestamp(const std::string &path) {
  PlainReader reader(path);
  int64_t timestamp = 0;
  return reader.ok() && reader.next(&timestamp) ? timestamp : 0;
}

void report(benchmark::State &state, double ours, double plain, int64_t runs) {
  state.counters["avifile_ms"] = 1e3 * ours / double(runs);
  state.counters["plain_ms"] = 1e3 * plain / double(runs);
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
}

// Times ours() then plain() in each iteration, reports both and their ratio; the benchmark's
// own time is ours.
template <class Ours, class Plain>
void compare(benchmark::State &state, Ours ours, Plain plain, const char *label) {
  double oursTotal = 0, plainTotal = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!ours()) state.SkipWithError("frame not read");
    auto middle = std::chrono::steady_clock::now();
    plain();
    auto end = std::chrono::steady_clock::now();
    oursTotal += seconds(middle - start);
    plainTotal += seconds(end - middle);
    state.SetIterationTime(seconds(middle - start));
  }
  report(state, oursTotal, plainTotal, int64_t(state.iterations()));
  state.SetLabel(label);
}

// A plain decode of one frame, opening the film for it.
void plainOneFrame(const std::string &path, long position, int64_t first = 0) {
  PlainReader reader(path);
  benchmark::DoNotOptimize(plainFrame(reader, position, first));
}

// One plain pass over the film, writing every frame as BMP.
void plainSaveAll(const std::string &path, const fs::path &out) {
  PlainReader reader(path);
  int64_t timestamp = 0;
  long k = 0;
  while (const BITMAPINFOHEADER *dib = reader.next(&timestamp))
    writeBmp((out / ("p" + std::to_string(k++) + ".bmp")).string(), dib);
}

const char *frameLabel(const benchmark::State &state) {
  return state.range(0) == 0 ? "mjpeg 640x480" : "uncompressed 640x480";
}

const char *filmLabel(const benchmark::State &state) {
  return state.range(0) == 0 ? "mjpeg 300 frames" : "uncompressed 300 frames";
}

// (a) One frame read the program's way, and by a plain decode, per iteration.
void BM_OneFrameCycle(benchmark::State &state) {
  const std::string &path = filmFor(int(state.range(0)));
  long position = 0;
  compare(
      state,
      [&] {
        position = (position + 37) % Frames;
        return readWithAviFile(path, position, [](const BITMAPINFOHEADER *dib) {
          benchmark::DoNotOptimize(dib->biSizeImage);
        });
      },
      [&] { plainOneFrame(path, position); }, frameLabel(state));
}
BENCHMARK(BM_OneFrameCycle)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// (b) Every frame saved as BMP: reopening per frame, against one plain decoding pass.
void BM_SaveAllFrames(benchmark::State &state) {
  const std::string &path = filmFor(int(state.range(0)));
  const fs::path out = films().folder / "frames";
  fs::create_directories(out);
  compare(
      state,
      [&] {
        bool all = true;
        for (long k = 0; k < Frames; ++k)
          all &= readWithAviFile(path, k, [&](const BITMAPINFOHEADER *dib) {
            writeBmp((out / ("a" + std::to_string(k) + ".bmp")).string(), dib);
          });
        return all;
      },
      [&] { plainSaveAll(path, out); }, filmLabel(state));
}
BENCHMARK(BM_SaveAllFrames)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// (c) Long GOP: one step forward at the end of a GOP, with the decoder kept open, against a
// plain decoder stepping one frame from the same place.
void BM_LongGopStepAtGopEnd(benchmark::State &state) {
  const std::string &path = films().mpeg4;
  const long before = Gop - 4; // the GOP's last frames: the next keyframe is a few further
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr);
  AVIFileGetStream(file, &stream, streamtypeVIDEO, 0);
  PGETFRAME frames = AVIStreamGetFrameOpen(stream, nullptr);
  PlainReader reader(path);
  const int64_t first = firstPictureTimestamp(path);
  double ours = 0, plain = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AVIStreamGetFrame(frames, before);
    const BITMAPINFOHEADER *placed = plainFrame(reader, before, first);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    const void *dib = AVIStreamGetFrame(frames, before + 1);
    auto middle = std::chrono::steady_clock::now();
    int64_t timestamp = 0;
    const BITMAPINFOHEADER *next = placed ? reader.next(&timestamp) : nullptr;
    auto end = std::chrono::steady_clock::now();
    if (!dib || !next) state.SkipWithError("frame not read");
    ours += seconds(middle - start);
    plain += seconds(end - middle);
    state.SetIterationTime(seconds(middle - start));
  }
  report(state, ours, plain, int64_t(state.iterations()));
  state.SetLabel("mpeg4 640x480, keyframe every 120");
  AVIStreamGetFrameClose(frames);
  AVIStreamRelease(stream);
  AVIFileRelease(file);
}
BENCHMARK(BM_LongGopStepAtGopEnd)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame by the program's reopen-per-frame path: decodes the whole GOP up to it.
void BM_LongGopReopenAtGopEnd(benchmark::State &state) {
  const std::string &path = films().mpeg4;
  const long position = Gop - 3;
  const int64_t first = firstPictureTimestamp(path);
  compare(
      state,
      [&] {
        return readWithAviFile(path, position, [](const BITMAPINFOHEADER *dib) {
          benchmark::DoNotOptimize(dib->biSizeImage);
        });
      },
      [&] { plainOneFrame(path, position, first); }, "mpeg4 640x480, keyframe every 120");
}
BENCHMARK(BM_LongGopReopenAtGopEnd)->UseManualTime()->Unit(benchmark::kMillisecond);

// The main window, whose frame reader and "save every frame" the program runs.
TForm1 &window() {
  static ScriptedDialogs dialogs;
  static TForm1 *form = createForm1(dialogs, "/tmp/traitement-video");
  return *form;
}

// (a'') One frame of a film without an index (an interrupted recording), the program's way,
// against a plain decode of the same frame in the same film with its index.
void BM_UnindexedOneFrameCycle(benchmark::State &state) {
  constexpr int Long = 2000;
  static const std::pair<std::string, std::string> paths = [] {
    const std::string indexed = (films().folder / "long.avi").string();
    const std::string unindexed = (films().folder / "long_unindexed.avi").string();
    support::writeTestFilm(indexed, support::FilmCodec::Mjpeg, 320, 240, Long, 1);
    fs::copy_file(indexed, unindexed, fs::copy_options::overwrite_existing);
    support::removeIndex(unindexed);
    return std::make_pair(indexed, unindexed);
  }();
  long position = 0;
  compare(
      state,
      [&] {
        position = (position + 337) % Long;
        return readWithAviFile(paths.second, position, [](const BITMAPINFOHEADER *dib) {
          benchmark::DoNotOptimize(dib->biSizeImage);
        });
      },
      [&] { plainOneFrame(paths.first, position); }, "mjpeg 320x240, 2000 frames, no index");
}
BENCHMARK(BM_UnindexedOneFrameCycle)->UseManualTime()->Unit(benchmark::kMillisecond);

// (a') One frame through the main window's reader, against a plain decode, per iteration.
void BM_ImageRecup(benchmark::State &state) {
  const std::string &path = filmFor(int(state.range(0)));
  const QString name = QString::fromStdString(path);
  QImage picture;
  long position = 0;
  compare(
      state,
      [&] {
        position = (position + 37) % Frames;
        return window().ImageRecup(name, qint32(position + 1), picture) == Frames;
      },
      [&] { plainOneFrame(path, position); }, frameLabel(state));
}
BENCHMARK(BM_ImageRecup)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// (b') "Sauve toutes les images du film" in the main window, against one plain pass.
void BM_SaveAllFramesWindow(benchmark::State &state) {
  const fs::path out = films().folder / "window";
  fs::create_directories(out);
  const fs::path film = out / (state.range(0) == 0 ? "mjpeg.avi" : "raw.avi");
  fs::copy_file(filmFor(int(state.range(0))), film, fs::copy_options::overwrite_existing);
  TForm1 &form = window();
  form.filmState.filmouvert = QString::fromStdString(film.string());
  form.filmState.nbimages = Frames;
  compare(
      state,
      [&] {
        form.Button6Click();
        return true;
      },
      [&] { plainSaveAll(film.string(), out); }, filmLabel(state));
}
BENCHMARK(BM_SaveAllFramesWindow)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  AVIFileInit();
  benchmark::Initialize(&argc, argv);
  films();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(films().folder, ignored);
  AVIFileExit();
  return 0;
}

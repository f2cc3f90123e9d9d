// Stepping through a 1920x1080 long-GOP film and saving every frame of a 640x480 MJPEG film
// the program's way, against the ffmpeg command on the same films (when it is installed) and
// a plain threaded FFmpeg decode, measured side by side; and the peak memory of stepping.
#include "app/tform1.h"
#include "platform/avifile/avifile.h"
#include "platform/avifile/ffmpeg_handles.h"
#include "support/avi_fixture.h"
#include "support/scripted_dialogs.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int HdFrames = 300, HdGop = 250;
constexpr int SdFrames = 300;

struct Films {
  fs::path folder;
  std::string hd, sd;
  support::FilmCodec hdCodec = support::FilmCodec::Mpeg4;
  std::string ffmpeg; // empty when not installed
};

Films &films() {
  static Films f;
  return f;
}

double seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Written in a child process, so that the encoder's memory stays out of our peak.
void writeFilms() {
  Films &f = films();
  f.folder = fs::temp_directory_path() / ("bench_steps_" + std::to_string(::getpid()));
  fs::create_directories(f.folder);
  f.hd = (f.folder / "hd.avi").string();
  f.sd = (f.folder / "sd.avi").string();
  if (support::canWriteFilm(support::FilmCodec::H264)) f.hdCodec = support::FilmCodec::H264;
  const pid_t child = ::fork();
  if (child == 0) {
    support::writeTestFilm(f.hd, f.hdCodec, 1920, 1080, HdFrames, HdGop);
    support::writeTestFilm(f.sd, support::FilmCodec::Mjpeg, 640, 480, SdFrames, 1);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  for (const char *dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (::access((std::string(dir) + "/ffmpeg").c_str(), X_OK) == 0) {
      f.ffmpeg = std::string(dir) + "/ffmpeg";
      break;
    }
}

// The wall time of one run of the ffmpeg command, in seconds; 0 when not installed.
double runFfmpeg(const std::string &arguments) {
  if (films().ffmpeg.empty()) return 0;
  const std::string command = films().ffmpeg + " -nostdin -v quiet -y " + arguments;
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return 0;
  return seconds(std::chrono::steady_clock::now() - start);
}

TForm1 &window() {
  static ScriptedDialogs dialogs;
  static TForm1 *form = createForm1(dialogs, "/tmp/traitement-video");
  return *form;
}

// Frame `number` (from 1) of a film through the main window's frame reader.
bool read(const std::string &path, int number) {
  static QImage picture;
  return window().ImageRecup(QString::fromStdString(path), number, picture) > 0 &&
         support::readFrameNumber(picture) == number;
}

// Plain FFmpeg with its own threads: open, seek to the keyframe, decode up to the frame and
// convert it to 24 bits, as a player that opens the film for one frame does.
double plainFromKeyframe(const std::string &path, long position) {
  using namespace avifile::ff;
  const auto start = std::chrono::steady_clock::now();
  AVFormatContext *raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), av_find_input_format("avi"), nullptr) < 0) return 0;
  InputPtr format(raw);
  const AVCodecParameters *par = format->streams[0]->codecpar;
  const AVCodec *codec = avcodec_find_decoder(par->codec_id);
  CodecPtr c(avcodec_alloc_context3(codec));
  avcodec_parameters_to_context(c.get(), par);
  c->thread_count = 0;
  if (avcodec_open2(c.get(), codec, nullptr) < 0) return 0;
  FramePtr frame(av_frame_alloc());
  PacketPtr packet(av_packet_alloc());
  av_seek_frame(format.get(), 0, position, AVSEEK_FLAG_BACKWARD);
  ScalerPtr scaler;
  std::vector<uint8_t> rgb(size_t(par->width) * par->height * 3);
  long shown = -1;
  bool ended = false;
  // Pictures in display order, counted from the keyframe (frame 0 here).
  while (shown < position) {
    if (avcodec_receive_frame(c.get(), frame.get()) == 0) {
      ++shown;
      if (shown == position) {
        scaler.reset(sws_getCachedContext(
            scaler.release(), frame->width, frame->height, AVPixelFormat(frame->format),
            frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_BICUBIC, nullptr, nullptr, nullptr));
        uint8_t *planes[4] = {rgb.data()};
        int strides[4] = {frame->width * 3};
        sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
      }
      av_frame_unref(frame.get());
      continue;
    }
    if (ended) break;
    if (av_read_frame(format.get(), packet.get()) < 0) {
      avcodec_send_packet(c.get(), nullptr);
      ended = true;
      continue;
    }
    avcodec_send_packet(c.get(), packet.get());
    av_packet_unref(packet.get());
  }
  return seconds(std::chrono::steady_clock::now() - start);
}

void label(benchmark::State &state) {
  state.SetLabel(std::string(support::filmCodecName(films().hdCodec)) +
                 " 1920x1080, keyframe every 250");
}

// Registered first: the peak is taken before the other benchmarks raise the heap.
long peakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Peak resident memory of the process while the film is opened and stepped through 100
// frames, from a peak reset just before.
void BM_HdPeakMemoryStepping(benchmark::State &state) {
  for (auto _ : state) {
    avifile::closeKeptFilm();
    std::ofstream("/proc/self/clear_refs") << "5";
    for (int k = 1; k <= 100; ++k)
      if (!read(films().hd, k)) state.SkipWithError("frame not read");
  }
  state.counters["VmHWM_MiB"] = double(peakKiB()) / 1024;
  label(state);
}
BENCHMARK(BM_HdPeakMemoryStepping)->Iterations(1)->Unit(benchmark::kMillisecond);

// Steps forward, ">" from frame `range(0)` on, against the ffmpeg command's one frame.
void BM_HdStepForward(benchmark::State &state) {
  // Each iteration one more frame forward, so that every step decodes a new frame.
  int at = int(state.range(0));
  if (!read(films().hd, at)) state.SkipWithError("frame not read");
  double ours = 0, command = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!read(films().hd, ++at)) state.SkipWithError("frame not read");
    const double step = seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(step);
    ours += step;
    state.PauseTiming();
    command += runFfmpeg("-i " + films().hd + " -frames:v 1 -f null -");
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["step_ms"] = 1e3 * ours / n;
  if (command > 0) {
    state.counters["ffmpeg_cmd_ms"] = 1e3 * command / n;
    state.counters["ratio"] = ours / command;
  }
  label(state);
}
BENCHMARK(BM_HdStepForward)
    ->Arg(1)
    ->Arg(60)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One step back, "<" from frame `range(0)` reached by stepping forward, against a plain
// threaded decode from the keyframe to the frame shown.
void BM_HdStepBack(benchmark::State &state) {
  const int at = int(state.range(0));
  double ours = 0, plain = 0;
  for (int k = at - 5; k < at; ++k)
    read(films().hd, k);
  for (auto _ : state) {
    state.PauseTiming();
    if (!read(films().hd, at)) state.SkipWithError("frame not read");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!read(films().hd, at - 1)) state.SkipWithError("frame not read");
    const double step = seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(step);
    ours += step;
    state.PauseTiming();
    plain += plainFromKeyframe(films().hd, at - 2);
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["step_ms"] = 1e3 * ours / n;
  state.counters["plain_from_keyframe_ms"] = 1e3 * plain / n;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
  label(state);
}
BENCHMARK(BM_HdStepBack)
    ->Arg(2)
    ->Arg(61)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A jump back into the GOP, beyond the frames kept: decodes from the keyframe.
void BM_HdJumpBack(benchmark::State &state) {
  double ours = 0, plain = 0;
  for (auto _ : state) {
    state.PauseTiming();
    read(films().hd, 200);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!read(films().hd, 61)) state.SkipWithError("frame not read");
    const double step = seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(step);
    ours += step;
    state.PauseTiming();
    plain += plainFromKeyframe(films().hd, 60);
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["jump_ms"] = 1e3 * ours / n;
  state.counters["plain_from_keyframe_ms"] = 1e3 * plain / n;
  state.counters["ratio"] = plain > 0 ? ours / plain : 0;
  label(state);
}
BENCHMARK(BM_HdJumpBack)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// "Sauve toutes les images du film" on the 640x480 MJPEG film, against
// `ffmpeg -i film.avi film-%d.bmp` on the same film.
void BM_SaveAllFramesAgainstCommand(benchmark::State &state) {
  const fs::path out = films().folder / "saved";
  fs::create_directories(out);
  const fs::path film = out / "film.avi";
  fs::copy_file(films().sd, film, fs::copy_options::overwrite_existing);
  TForm1 &form = window();
  form.filmState.filmouvert = QString::fromStdString(film.string());
  form.filmState.nomfilm = form.filmState.filmouvert;
  form.filmState.nbimages = SdFrames;
  double ours = 0, command = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    form.Button6Click();
    const double all = seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(all);
    ours += all;
    if (!fs::exists(out / ("film-" + std::to_string(SdFrames) + ".bmp")))
      state.SkipWithError("frames not written");
    state.PauseTiming();
    command += runFfmpeg("-i " + film.string() + " " + (out / "ffmpeg-%d.bmp").string());
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["save_ms"] = 1e3 * ours / n;
  if (command > 0) {
    state.counters["ffmpeg_cmd_ms"] = 1e3 * command / n;
    state.counters["ratio"] = ours / command;
  }
  state.SetLabel("mjpeg 640x480, 300 frames");
}
BENCHMARK(BM_SaveAllFramesAgainstCommand)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  writeFilms();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (films().ffmpeg.empty()) std::fprintf(stderr, "ffmpeg not installed: no command column\n");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  avifile::closeKeptFilm();
  std::error_code ignored;
  fs::remove_all(films().folder, ignored);
  return 0;
}

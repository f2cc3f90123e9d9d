// Recording from a 640 x 480 lavfi driver at 15 frames per second: the frames written against
// those the elapsed time asks for, the frames repeated for want of a new picture, and the
// process's CPU share while it records. TV_BENCH_CAPTURE_SECONDS sets the length (60).
#include "platform/avicap/avicap.h"
#include "platform/avicap/avicap_qt.h"
#include "platform/avicap/capture_dialogs.h"
#include "platform/avifile/avifile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace avicap;

namespace {

// Microseconds between frames, about 15 per second (1e6 / 66666 = 15.0). It serves both as the
// requested capture rate and as the divisor for the expected count, so the two stay in step.
constexpr DWORD Period = 66666;
// Kept at file scope because the status callback is a plain function with no argument of its own
// to carry a result back to record().
std::atomic<long> dropped{0};

// The number is read just after the first parenthesis, and strtol stops at the first non-digit:
// "(12 dropped)" gives 12. A text without a parenthesis leaves the last count in place.
LRESULT status(HWND, int id, const char *text) {
  // "Captured N frames (D dropped) ..."
  if (id == IDS_CAP_STAT_VIDEOONLY)
    if (const char *open = std::strchr(text, '(')) dropped = std::strtol(open + 1, nullptr, 10);
  return TRUE;
}

// User plus system time of the whole process, all threads included. Only the difference between
// two calls is meaningful.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Takes the length from the video stream's header without decoding anything. A film that can't be
// opened, or has no video stream, gives 0.
uint32_t filmLength(const std::string &path) {
  avifile::AVIFileInit();
  uint32_t length = 0;
  avifile::PAVIFILE file = nullptr;
  avifile::PAVISTREAM stream = nullptr;
  if (avifile::AVIFileOpenA(&file, path.c_str(), avifile::OF_READ, nullptr) == 0) {
    if (avifile::AVIFileGetStream(file, &stream, avifile::streamtypeVIDEO, 0) == 0) {
      avifile::AVISTREAMINFOA info{};
      avifile::AVIStreamInfo(stream, &info, sizeof info);
      length = info.dwLength;
      avifile::AVIStreamRelease(stream);
    }
    avifile::AVIFileRelease(file);
  }
  avifile::AVIFileExit();
  return length;
}

// Picks one compressor in the compression dialog.
class Choose : public CaptureDialogs {
public:
  explicit Choose(Compression compression) : compression_(std::move(compression)) {}
  std::optional<size_t> videoFormat(const std::string &, const std::vector<VideoFormat> &,
                                    size_t) override {
    return std::nullopt;
  }
  bool videoSource(const std::string &, const std::vector<SourceControl> &,
                   const std::function<void(uint32_t, int)> &) override {
    return false;
  }
  std::optional<Compression> videoCompression(const std::vector<Compressor> &,
                                              const Compression &) override {
    return compression_;
  }

private:
  Compression compression_;
};

void record(benchmark::State &state, const char *encoder) {
  const int sourceRate = int(state.range(0));
  const char *seconds = std::getenv("TV_BENCH_CAPTURE_SECONDS");
  // Unset means 60 seconds; text that isn't a number, or anything below 1, becomes 1.
  const int duration = seconds ? std::max(1, std::atoi(seconds)) : 60;
  const std::string driver = "lavfi:testsrc2=size=640x480:rate=" + std::to_string(sourceRate);
  // Must come before the drivers are enumerated below, where this same string is looked up as a
  // driver name.
  setenv("TV_CAPTURE_DRIVERS", driver.c_str(), 1);
  QTemporaryDir folder;
  const std::string film = folder.filePath("bench.avi").toStdString();
  Choose dialogs(Compression{encoder, 75});
  // The dialogs object is local, so the previous one is put back before this function returns.
  CaptureDialogs *previous = setCaptureDialogs(&dialogs);

  for (auto _ : state) {
    QWidget parent;
    HWND window = capCreateCaptureWindowA("bench", WS_CHILD | WS_VISIBLE, 0, 0, 640, 480,
                                          windowHandle(&parent), 0);
    int index = 0;
    char name[256], version[64];
    // Without a match, index ends one past the last driver described, and the connection below is
    // what reports the failure.
    while (capGetDriverDescriptionA(UINT(index), name, sizeof name, version, sizeof version) &&
           driver != name)
      ++index;
    if (!SendMessageA(window, WM_CAP_DRIVER_CONNECT, WPARAM(index), 0)) {
      state.SkipWithError("no lavfi driver");
      break;
    }
    SendMessageA(window, WM_CAP_SET_CALLBACK_STATUSA, 0, reinterpret_cast<LPARAM>(&status));
    SendMessageA(window, WM_CAP_DLG_VIDEOCOMPRESSION, 0, 0);
    CAPTUREPARMS parms{};
    // Read first, so that the fields not changed here keep their current values when the structure
    // is sent back.
    SendMessageA(window, WM_CAP_GET_SEQUENCE_SETUP, sizeof parms, reinterpret_cast<LPARAM>(&parms));
    parms.dwRequestMicroSecPerFrame = Period;
    // Lets WM_CAP_SEQUENCE return while recording goes on, so the event loop below can time it.
    parms.fYield = TRUE;
    parms.fAbortLeftMouse = parms.fAbortRightMouse = FALSE;
    SendMessageA(window, WM_CAP_SET_SEQUENCE_SETUP, sizeof parms, reinterpret_cast<LPARAM>(&parms));
    SendMessageA(window, WM_CAP_FILE_SET_CAPTURE_FILEA, 0, reinterpret_cast<LPARAM>(film.c_str()));
    SendMessageA(window, WM_CAP_SET_PREVIEWRATE, 66, 0);
    SendMessageA(window, WM_CAP_SET_PREVIEW, 1, 0);
    QThread::msleep(300); // the driver's first pictures

    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    SendMessageA(window, WM_CAP_SEQUENCE, 0, 0);
    wall.start();
    // An event loop instead of a sleep, so that this thread goes on serving events during the
    // recording.
    QEventLoop loop;
    QTimer::singleShot(duration * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    SendMessageA(window, WM_CAP_STOP, 0, 0);
    const double elapsed = wall.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuStart;
    DestroyWindow(window);

    state.SetIterationTime(elapsed);
    state.counters["frames"] = filmLength(film);
    // 60 seconds of recording ask for 60e6 / 66666, about 900 frames.
    state.counters["expected"] = elapsed * 1e6 / Period;
    state.counters["dropped"] = double(dropped.load());
    // A share of one core: 15 CPU seconds over 60 give 0.25, and several busy threads can push it
    // above 1.
    state.counters["cpu_share"] = cpu / elapsed;
  }
  setCaptureDialogs(previous);
}

void Uncompressed(benchmark::State &state) {
  record(state, "");
}
void Mjpeg(benchmark::State &state) {
  record(state, "mjpeg");
}

// The argument is the source's rate: 15 matches the requested rate, 30 offers twice the pictures
// needed. One iteration is already a full-length recording.
BENCHMARK(Uncompressed)->Arg(15)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(Mjpeg)->Arg(15)->Arg(30)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) {
  // Must precede QApplication, which picks its platform when constructed; a value already set is
  // respected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

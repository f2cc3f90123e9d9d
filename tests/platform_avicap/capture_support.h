#pragma once
// Helpers of the capture-window tests: lavfi drivers, a connected window, a log of the
// callbacks, a hook recording the calls, and films read back through the AVI layer.
#include "platform/avicap/avicap.h"
#include "platform/avicap/avicap_qt.h"
#include "platform/avicap/capture_dialogs.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace captest {

using namespace avicap;

// A moving test pattern.
std::string patternDriver(int width = 320, int height = 240, int rate = 30);
// Pictures carrying their frame number (1 for the first, readable by support::readFrameNumber);
// the input ends after `seconds` when non-zero, as an unplugged camera does.
std::string numberedDriver(int rate = 15, double seconds = 0, int width = 160, int height = 120);

// Sets TV_CAPTURE_DRIVERS ("" removes it) for the life of the object.
class DriversSetting {
public:
  explicit DriversSetting(const std::vector<std::string> &entries);
  ~DriversSetting();

private:
  std::string previous_;
  bool hadPrevious_ = false;
};

// The index of the driver listed under `name`; -1 when none.
int driverIndex(const std::string &name);

// Runs the event loop until `done` answers true or `milliseconds` pass; the last answer.
bool waitFor(const std::function<bool()> &done, int milliseconds);
// Runs the event loop for `milliseconds`.
void pump(int milliseconds);

// What the callbacks received. The callbacks are free functions; this is their one log.
struct CallbackLog {
  std::mutex mutex;
  std::vector<std::pair<int, std::string>> statuses, errors;
  std::vector<VIDEOHDR> frames, streamed;
  std::vector<int> controls;
  std::atomic<int> yields{0};
  std::atomic<int> yieldAnswerZeroAt{-1}; // the yield call (1-based) that answers 0
  std::atomic<int> controlAnswer{1};      // answer to every capture-control call
  std::vector<HWND> callers;

  void reset();
  std::vector<int> statusIds();
  std::vector<int> errorIds();
  size_t frameCount();
  bool hasStatus(int id);
};
CallbackLog &callbackLog();

LRESULT statusCallback(HWND window, int id, const char *text);
LRESULT errorCallback(HWND window, int id, const char *text);
LRESULT yieldCallback(HWND window);
LRESULT frameCallback(HWND window, VIDEOHDR *header);
LRESULT videoStreamCallback(HWND window, VIDEOHDR *header);
LRESULT controlCallback(HWND window, int state);

// Every call seen at the entry points, as text; answers scripted by message number.
class RecordingHook : public CaptureHook {
public:
  RecordingHook();
  ~RecordingHook() override;
  std::vector<std::string> calls;
  std::map<UINT, LRESULT> answers;
  std::optional<HWND> createAnswer;

  std::optional<HWND> createWindow(const char *title, DWORD style, int x, int y, int width,
                                   int height, HWND parent, int id) override;
  std::optional<BOOL> driverDescription(UINT index, char *name, int nameSize, char *version,
                                        int versionSize) override;
  std::optional<LRESULT> message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  std::optional<BOOL> setWindowPos(HWND window, HWND insertAfter, int x, int y, int width,
                                   int height, UINT flags) override;
  std::optional<BOOL> destroyWindow(HWND window) override;

private:
  CaptureHook *previous_;
};

// Answers the capture dialogs from scripts and records what they were shown.
class ScriptedCaptureDialogs : public CaptureDialogs {
public:
  ScriptedCaptureDialogs();
  ~ScriptedCaptureDialogs() override;
  std::vector<std::string> shown; // "format", "source", "compression"
  std::vector<VideoFormat> formatsShown;
  size_t currentShown = 0;
  std::vector<Compressor> compressorsShown;
  Compression compressionShown;
  std::function<std::optional<size_t>(const std::vector<VideoFormat> &)> formatAnswer;
  std::optional<Compression> compressionAnswer;

  std::optional<size_t> videoFormat(const std::string &driver,
                                    const std::vector<VideoFormat> &formats,
                                    size_t current) override;
  bool videoSource(const std::string &driver, const std::vector<SourceControl> &controls,
                   const std::function<void(uint32_t id, int value)> &change) override;
  std::optional<Compression> videoCompression(const std::vector<Compressor> &compressors,
                                              const Compression &current) override;

private:
  CaptureDialogs *previous_;
};

// A parent widget with a capture window connected to a driver of TV_CAPTURE_DRIVERS.
class CaptureTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Lists `entries` as the drivers, makes the window and connects it to the first entry.
  void connectTo(const std::vector<std::string> &entries, int width = 320, int height = 240);
  LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(window, message, wParam, lParam);
  }
  template <typename T> LRESULT send(UINT message, WPARAM wParam, T *record) {
    return SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(record));
  }
  void registerCallbacks();
  CAPTUREPARMS parms();
  void setParms(const CAPTUREPARMS &parms);
  std::string path(const std::string &name) const;

  std::unique_ptr<QWidget> parent;
  std::unique_ptr<DriversSetting> drivers;
  HWND window = nullptr;
  QTemporaryDir folder;
};

// A film read back through the program's AVI layer.
struct FilmReadBack {
  bool opened = false;
  uint32_t length = 0;
  double rate = 0;
  uint32_t handler = 0; // stream's codec tag
  int width = 0, height = 0, bitCount = 0;
  std::vector<int> numbers;  // the frame number on each frame, read first to last
  bool pastEndEmpty = false; // no frame at position `length`
};
FilmReadBack readFilm(const std::string &path, bool readNumbers = true);

// The frame number read from the frame at `position`, -1 when unreadable.
int numberAt(const std::string &path, long position);

} // namespace captest

/*
 * Gives the capture-window tests their video sources, their scripted answers and the means to
 * check the outcome. A test lists lavfi sources in an environment variable, connects a window to
 * the first and runs the Qt event loop while free callback functions append to one shared log. The
 * log's lists are guarded by its mutex and its counters and scripted answers are atomic; the
 * fixture clears it around each test. The hook and the dialogs install themselves when constructed
 * and put their predecessor back when destroyed, so nested ones must end in reverse order.
 * Recorded films are read back by size, rate and painted frame number.
 */
#include "capture_support.h"

#include "platform/avifile/avifile.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "support/avi_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <cstring>

namespace captest {

std::string patternDriver(int width, int height, int rate) {
  return "lavfi:testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) +
         ":rate=" + std::to_string(rate);
}

// Each picture paints N+1 in binary, N being the filter's frame count from 0. The bit of a cell is
// its column plus four times its row: the fifth picture is 5 = 1 + 4, so the first and third cells
// of the top row are green. Sixteen bits hold numbers up to 65535.
std::string numberedDriver(int rate, double seconds, int width, int height) {
  std::string source = "lavfi:color=c=black:size=" + std::to_string(width) + "x" +
                       std::to_string(height) + ":rate=" + std::to_string(rate);
  // Zero or less leaves the duration out, and the source then runs without end.
  if (seconds > 0) source += ":duration=" + std::to_string(seconds);
  // A 4 x 4 grid of bits, the lowest top left, green for 1: the fixture films' numbering.
  return source + ",format=gbrp,geq=r='0':g='255*mod(floor((N+1)/pow(2,floor(X*4/W)+4*floor(Y*4/"
                  "H))),2)':b='0'";
}

DriversSetting::DriversSetting(const std::vector<std::string> &entries) {
  // Copied into a string before the variable changes, since setenv() may invalidate the pointer
  // from getenv(). The flag tells a variable that was unset from one that was set but empty.
  if (const char *old = std::getenv("TV_CAPTURE_DRIVERS")) {
    hadPrevious_ = true;
    previous_ = old;
  }
  // Entries are joined with semicolons, {"a", "b"} giving "a;b", so an entry must not contain one
  // itself.
  std::string list;
  for (const std::string &entry : entries)
    list += (list.empty() ? "" : ";") + entry;
  // An empty vector removes the variable; a vector holding one empty string sets it to the empty
  // string.
  if (entries.empty())
    unsetenv("TV_CAPTURE_DRIVERS");
  else
    setenv("TV_CAPTURE_DRIVERS", list.c_str(), 1);
}

DriversSetting::~DriversSetting() {
  if (hadPrevious_)
    setenv("TV_CAPTURE_DRIVERS", previous_.c_str(), 1);
  else
    unsetenv("TV_CAPTURE_DRIVERS");
}

int driverIndex(const std::string &name) {
  // Tries indices 0 to 9 and stops at the first without a driver.
  for (UINT index = 0; index < 10; ++index) {
    // The name has to fit whole to compare equal, and a numberedDriver() string runs to more than
    // a hundred characters.
    char found[512] = {}, version[64] = {};
    if (!capGetDriverDescriptionA(index, found, sizeof found, version, sizeof version)) break;
    if (name == found) return int(index);
  }
  return -1;
}

bool waitFor(const std::function<bool()> &done, int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    // Asks once more after the time is up, so a condition met during the last round still counts.
    if (timer.elapsed() > milliseconds) return done();
    // Handles waiting events for at most 10 ms; the short sleep after it leaves the processor to
    // other threads between rounds.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

void pump(int milliseconds) {
  // A condition that is never met makes waitFor() use up the whole time.
  waitFor([] { return false; }, milliseconds);
}

void CallbackLog::reset() {
  std::lock_guard lock(mutex);
  statuses.clear();
  errors.clear();
  frames.clear();
  streamed.clear();
  controls.clear();
  callers.clear();
  yields = 0;
  // Yield calls are numbered from 1, so -1 matches none and each of them answers TRUE.
  yieldAnswerZeroAt = -1;
  controlAnswer = 1;
}

// Returns a copy made under the lock, so a test can walk through it while callbacks go on
// appending.
std::vector<int> CallbackLog::statusIds() {
  std::lock_guard lock(mutex);
  std::vector<int> ids;
  for (auto &[id, text] : statuses)
    ids.push_back(id);
  return ids;
}

std::vector<int> CallbackLog::errorIds() {
  std::lock_guard lock(mutex);
  std::vector<int> ids;
  for (auto &[id, text] : errors)
    ids.push_back(id);
  return ids;
}

size_t CallbackLog::frameCount() {
  std::lock_guard lock(mutex);
  return frames.size();
}

bool CallbackLog::hasStatus(int id) {
  // Locks through statusIds() and not here: a std::mutex must not be locked twice by the same
  // thread.
  const std::vector<int> ids = statusIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

CallbackLog &callbackLog() {
  // Built on first use and kept until the program ends, so the callbacks, which are plain
  // functions without an object, can reach it at any time.
  static CallbackLog log;
  return log;
}

LRESULT statusCallback(HWND window, int id, const char *text) {
  CallbackLog &log = callbackLog();
  std::lock_guard lock(log.mutex);
  // A null text is logged as "(null)", because a std::string cannot be built from a null pointer.
  log.statuses.emplace_back(id, text ? text : "(null)");
  log.callers.push_back(window);
  return TRUE;
}

LRESULT errorCallback(HWND window, int id, const char *text) {
  CallbackLog &log = callbackLog();
  std::lock_guard lock(log.mutex);
  log.errors.emplace_back(id, text ? text : "(null)");
  log.callers.push_back(window);
  return TRUE;
}

LRESULT yieldCallback(HWND) {
  CallbackLog &log = callbackLog();
  // The atomic increment gives each call its own number without the lock. With yieldAnswerZeroAt
  // at 3, the third call answers FALSE and the others TRUE.
  const int call = ++log.yields;
  return call == log.yieldAnswerZeroAt ? FALSE : TRUE;
}

LRESULT frameCallback(HWND window, VIDEOHDR *header) {
  CallbackLog &log = callbackLog();
  std::lock_guard lock(log.mutex);
  VIDEOHDR copy = *header;
  copy.lpData = nullptr; // valid only during the call
  log.frames.push_back(copy);
  log.callers.push_back(window);
  return TRUE;
}

LRESULT videoStreamCallback(HWND window, VIDEOHDR *header) {
  CallbackLog &log = callbackLog();
  std::lock_guard lock(log.mutex);
  VIDEOHDR copy = *header;
  // As in frameCallback(), the sizes, time and flags stay readable in the copy, but not the
  // picture.
  copy.lpData = nullptr;
  log.streamed.push_back(copy);
  log.callers.push_back(window);
  return TRUE;
}

LRESULT controlCallback(HWND, int state) {
  CallbackLog &log = callbackLog();
  std::lock_guard lock(log.mutex);
  log.controls.push_back(state);
  return log.controlAnswer.load();
}

// previous_ is declared after the public members, so calls and the answers are already constructed
// when the hook is installed.
RecordingHook::RecordingHook() : previous_(setCaptureHook(this)) {}
RecordingHook::~RecordingHook() {
  setCaptureHook(previous_);
}

std::optional<HWND> RecordingHook::createWindow(const char *title, DWORD style, int x, int y,
                                                int width, int height, HWND parent, int id) {
  // For connectTo()'s window this reads "create test", the style in decimal, then "0,0 320x240
  // parent set id 0" with the default size.
  calls.push_back("create " + std::string(title) + " " + std::to_string(style) + " " +
                  std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                  std::to_string(height) + " parent " + (parent ? "set" : "none") + " id " +
                  std::to_string(id));
  return createAnswer;
}

std::optional<BOOL> RecordingHook::driverDescription(UINT index, char *, int nameSize, char *,
                                                     int versionSize) {
  calls.push_back("description " + std::to_string(index) + " " + std::to_string(nameSize) + " " +
                  std::to_string(versionSize));
  return std::nullopt;
}

std::optional<LRESULT> RecordingHook::message(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  // An address differs from run to run, so a non-zero lParam is logged just as "address" and tests
  // can compare whole lines.
  calls.push_back("message " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                  (lParam ? "address" : "0"));
  // The answer goes by message number alone, so it holds for each sending of that message whatever
  // its parameters.
  auto answer = answers.find(message);
  if (answer == answers.end()) return std::nullopt;
  return answer->second;
}

std::optional<BOOL> RecordingHook::setWindowPos(HWND, HWND, int x, int y, int width, int height,
                                                UINT flags) {
  calls.push_back("place " + std::to_string(x) + "," + std::to_string(y) + " " +
                  std::to_string(width) + "x" + std::to_string(height) + " " +
                  std::to_string(flags));
  return std::nullopt;
}

std::optional<BOOL> RecordingHook::destroyWindow(HWND) {
  calls.push_back("destroy");
  return std::nullopt;
}

ScriptedCaptureDialogs::ScriptedCaptureDialogs() : previous_(setCaptureDialogs(this)) {}
ScriptedCaptureDialogs::~ScriptedCaptureDialogs() {
  setCaptureDialogs(previous_);
}

std::optional<size_t> ScriptedCaptureDialogs::videoFormat(const std::string &,
                                                          const std::vector<VideoFormat> &formats,
                                                          size_t current) {
  shown.push_back("format");
  formatsShown = formats;
  currentShown = current;
  // Calling an empty std::function would throw, so without a script the answer is no choice.
  return formatAnswer ? formatAnswer(formats) : std::nullopt;
}

bool ScriptedCaptureDialogs::videoSource(const std::string &, const std::vector<SourceControl> &,
                                         const std::function<void(uint32_t, int)> &) {
  shown.push_back("source");
  return false;
}

std::optional<Compression>
ScriptedCaptureDialogs::videoCompression(const std::vector<Compressor> &compressors,
                                         const Compression &current) {
  shown.push_back("compression");
  compressorsShown = compressors;
  compressionShown = current;
  return compressionAnswer;
}

void CaptureTest::SetUp() {
  // The log outlives each test, so it is cleared before any window can write to it.
  callbackLog().reset();
  ASSERT_TRUE(folder.isValid());
  parent = std::make_unique<QWidget>();
  parent->resize(640, 480);
}

void CaptureTest::TearDown() {
  // The capture window goes while its parent still exists. The log is cleared last, so that
  // callbacks made during the destruction do not reach the next test.
  if (window) DestroyWindow(window);
  window = nullptr;
  parent.reset();
  callbackLog().reset();
}

// entries must not be empty, as the first one is connected. The ASSERT checks leave this function
// alone, so after a failure the calling test goes on unless it checks for it.
void CaptureTest::connectTo(const std::vector<std::string> &entries, int width, int height) {
  // The drivers have to be listed before driverIndex() looks for the first entry.
  drivers = std::make_unique<DriversSetting>(entries);
  window = capCreateCaptureWindowA("test", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                   windowHandle(parent.get()), 0);
  ASSERT_NE(window, nullptr);
  const int index = driverIndex(entries.front());
  ASSERT_GE(index, 0);
  ASSERT_NE(send(WM_CAP_DRIVER_CONNECT, WPARAM(index)), 0);
}

void CaptureTest::registerCallbacks() {
  send(WM_CAP_SET_CALLBACK_STATUSA, 0, reinterpret_cast<LPARAM>(&statusCallback));
  send(WM_CAP_SET_CALLBACK_ERRORA, 0, reinterpret_cast<LPARAM>(&errorCallback));
  send(WM_CAP_SET_CALLBACK_YIELD, 0, reinterpret_cast<LPARAM>(&yieldCallback));
  send(WM_CAP_SET_CALLBACK_FRAME, 0, reinterpret_cast<LPARAM>(&frameCallback));
  send(WM_CAP_SET_CALLBACK_VIDEOSTREAM, 0, reinterpret_cast<LPARAM>(&videoStreamCallback));
  send(WM_CAP_SET_CALLBACK_CAPCONTROL, 0, reinterpret_cast<LPARAM>(&controlCallback));
}

CAPTUREPARMS CaptureTest::parms() {
  CAPTUREPARMS parms{};
  // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
  // value.
  EXPECT_NE(send(WM_CAP_GET_SEQUENCE_SETUP, sizeof parms, &parms), 0);
  return parms;
}

void CaptureTest::setParms(const CAPTUREPARMS &parms) {
  EXPECT_NE(send(WM_CAP_SET_SEQUENCE_SETUP, sizeof parms, &parms), 0);
}

std::string CaptureTest::path(const std::string &name) const {
  return folder.filePath(QString::fromStdString(name)).toStdString();
}

namespace {

// The device context serves just to create the bitmap and is released right after. A failed
// creation gives a null image.
QImage pictureOf(const avifile::BITMAPINFOHEADER *dib) {
  gdi::HDC dc = gdi::GetDC(nullptr);
  gdi::HBITMAP bitmap =
      gdi::CreateDIBitmap(dc, dib, gdi::CBM_INIT, gdi::dibBits(dib), dib, gdi::DIB_RGB_COLORS);
  gdi::ReleaseDC(nullptr, dc);
  return bitmap ? *bitmap : QImage();
}

// A film opened for reading, closed in reverse order.
struct OpenFilm {
  avifile::PAVIFILE file = nullptr;
  avifile::PAVISTREAM stream = nullptr;
  avifile::PGETFRAME frames = nullptr;
  avifile::AVISTREAMINFOA info{};
  // Returns at the first step that fails, leaving the later handles null. The destructor still
  // runs then, releases what was opened and balances AVIFileInit().
  explicit OpenFilm(const std::string &path) {
    avifile::AVIFileInit();
    if (avifile::AVIFileOpenA(&file, path.c_str(), avifile::OF_READ, nullptr) != 0) return;
    if (avifile::AVIFileGetStream(file, &stream, avifile::streamtypeVIDEO, 0) != 0) return;
    avifile::AVIStreamInfo(stream, &info, sizeof info);
    frames = avifile::AVIStreamGetFrameOpen(stream, nullptr);
  }
  ~OpenFilm() {
    if (frames) avifile::AVIStreamGetFrameClose(frames);
    if (stream) avifile::AVIStreamRelease(stream);
    if (file) avifile::AVIFileRelease(file);
    avifile::AVIFileExit();
  }
  // frames must be open; both callers check it first. A frame that cannot be fetched gives -1.
  int number(long position) const {
    const void *dib = avifile::AVIStreamGetFrame(frames, position);
    if (!dib) return -1;
    return support::readFrameNumber(pictureOf(static_cast<const avifile::BITMAPINFOHEADER *>(dib)));
  }
};

} // namespace

// A film that cannot be opened gives the default record, with opened false and the numbers empty.
FilmReadBack readFilm(const std::string &path, bool readNumbers) {
  FilmReadBack film;
  OpenFilm open(path);
  if (!open.frames) return film;
  film.opened = true;
  film.length = open.info.dwLength;
  // The rate is a fraction: 30000 over 1001 gives about 29.97 frames a second. A scale of zero
  // gives 0 instead of a division by zero.
  film.rate = open.info.dwScale ? double(open.info.dwRate) / open.info.dwScale : 0;
  film.handler = open.info.fccHandler;
  if (const void *first = avifile::AVIStreamGetFrame(open.frames, 0)) {
    const auto *header = static_cast<const avifile::BITMAPINFOHEADER *>(first);
    film.width = header->biWidth;
    // A top-down picture has a negative height, so -120 is reported as 120.
    film.height = std::abs(header->biHeight);
    film.bitCount = header->biBitCount;
  }
  if (readNumbers)
    for (long position = 0; position < long(film.length); ++position)
      film.numbers.push_back(open.number(position));
  // Positions run from 0 to length - 1, so position length is the first one past the end.
  film.pastEndEmpty = avifile::AVIStreamGetFrame(open.frames, long(film.length)) == nullptr;
  return film;
}

// Opens and closes the film on each call; readFilm() collects all the numbers in one pass.
int numberAt(const std::string &path, long position) {
  OpenFilm open(path);
  return open.frames ? open.number(position) : -1;
}

} // namespace captest

/*
 * Each override logs its call first, then either returns an empty optional to let the real call go
 * on or answers from the public fields. The parameters in parms are the state that lasts between
 * messages: a read copies them out and an accepted write replaces them. Tests set the fields
 * before the step they check and compare the log afterwards. A second class collects the texts
 * that the component would show to the user.
 */
#pragma once
// A capture hook for the component's tests: records every call at the capture entry points as
// a line of text and, unless told to pass the calls on, answers in place of the capture window.
#include "capture/camera_callbacks.h"
#include "capture/camera_messages.h"
#include "platform/avicap/avicap.h"

#include <QString>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

class FakeCapture : public avicap::CaptureHook {
public:
  // answer false: record only and let the capture window class handle every call.
  explicit FakeCapture(bool answer = true) : answer_(answer) {
    // Active from construction on, and the replaced hook comes back in the destructor, so hooks
    // have to be destroyed in reverse order.
    previous_ = avicap::setCaptureHook(this);
  }
  ~FakeCapture() override { avicap::setCaptureHook(previous_); }

  // What the fake capture window holds and answers.
  avicap::HWND window = reinterpret_cast<avicap::HWND>(uintptr_t(0x7001)); // null: not made
  // Handed out on a read of the sequence setup and replaced by each accepted write.
  avicap::CAPTUREPARMS parms{};
  avicap::CAPDRIVERCAPS caps{};
  bool hasDescription = true;
  std::string driverName = "Pilote de test";
  // Answers by message, taken in turn before `results`; any other message answers 1.
  std::map<avicap::UINT, std::deque<avicap::LRESULT>> queued;
  // An answer here holds for each message of that number, while a queued one is used once. With
  // {0} queued, the first message is refused and the next gets the entry here, or 1.
  std::map<avicap::UINT, avicap::LRESULT> results;

  std::vector<std::string> log;
  // Refused writes are kept here too, although they leave parms alone.
  std::vector<avicap::CAPTUREPARMS> written; // every record the component wrote
  avicap::HWND parent = nullptr;             // parent given at creation

  // Leaves parms, window, queued and results as they are, so a message refused through results
  // stays refused after a clear.
  void clear() {
    log.clear();
    written.clear();
  }

  std::optional<avicap::HWND> createWindow(const char *title, avicap::DWORD style, int x, int y,
                                           int width, int height, avicap::HWND parentWindow,
                                           int id) override {
    char line[160];
    // snprintf cuts a long title to fit the buffer. Style 0x50000000 comes out as "50000000".
    std::snprintf(line, sizeof line, "create %s %08x %d,%d %dx%d id=%d", title, style, x, y, width,
                  height, id);
    log.push_back(line);
    parent = parentWindow;
    if (!answer_) return std::nullopt;
    // A null window is still an answer, meaning that the creation failed; only nullopt passes the
    // call on.
    return window;
  }

  std::optional<avicap::BOOL> driverDescription(avicap::UINT index, char *name, int nameSize,
                                                char *version, int versionSize) override {
    // Logs the buffer sizes the caller offered, as in "description 0 80 100".
    log.push_back("description " + std::to_string(index) + " " + std::to_string(nameSize) + " " +
                  std::to_string(versionSize));
    if (!answer_) return std::nullopt;
    // Leaves both buffers untouched, so the caller has nothing to read from them.
    if (!hasDescription) return avicap::FALSE;
    // Cuts the name to nameSize - 1 characters and ends it with a zero.
    std::snprintf(name, size_t(nameSize), "%s", driverName.c_str());
    std::snprintf(version, size_t(versionSize), "1.0");
    return avicap::TRUE;
  }

  std::optional<avicap::LRESULT> message(avicap::HWND w, avicap::UINT msg, avicap::WPARAM wParam,
                                         avicap::LPARAM lParam) override {
    // The prefix sets messages sent to no window apart from those that reach one.
    log.push_back((w ? "" : "[0] ") + describe(msg, wParam, lParam));
    if (!answer_) return std::nullopt;
    // Returns before the queues are looked at, so a message to no window uses up no staged answer
    // and does not touch the caller's record.
    if (!w) return 0;
    avicap::LRESULT result = 1;
    // An emptied queue counts as no queue and falls through to results, then to the 1 set above.
    if (auto q = queued.find(msg); q != queued.end() && !q->second.empty()) {
      result = q->second.front();
      q->second.pop_front();
    } else if (auto r = results.find(msg); r != results.end()) {
      result = r->second;
    }
    // The address of the caller's record travels in lParam. The whole struct is copied whatever
    // size wParam gives, so the record has to be a full CAPTUREPARMS. On a refusal it stays as the
    // caller left it.
    if (msg == avicap::WM_CAP_GET_SEQUENCE_SETUP && result)
      std::memcpy(reinterpret_cast<void *>(lParam), &parms, sizeof parms);
    if (msg == avicap::WM_CAP_SET_SEQUENCE_SETUP) {
      avicap::CAPTUREPARMS p;
      // Copied, because the record belongs to the caller and may be gone when the test looks at
      // written.
      std::memcpy(&p, reinterpret_cast<const void *>(lParam), sizeof p);
      written.push_back(p);
      if (result) parms = p;
    }
    // After a refusal each byte is 0xFF, so a caller that ignored the result would take each flag
    // in the record as set.
    if (msg == avicap::WM_CAP_DRIVER_GET_CAPS) {
      // A refused query still scribbles on the record, as a careless driver might.
      if (result)
        std::memcpy(reinterpret_cast<void *>(lParam), &caps, sizeof caps);
      else
        std::memset(reinterpret_cast<void *>(lParam), 0xFF, sizeof caps);
    }
    return result;
  }

  std::optional<avicap::BOOL> setWindowPos(avicap::HWND, avicap::HWND insertAfter, int x, int y,
                                           int width, int height, avicap::UINT flags) override {
    char line[96];
    // The window moved is not logged, only whether it was put on top. A move to 300x200 reads "pos
    // 0,0 300x200 top 40".
    std::snprintf(line, sizeof line, "pos %d,%d %dx%d %s %x", x, y, width, height,
                  insertAfter == avicap::HWND_TOP ? "top" : "other", flags);
    log.push_back(line);
    if (!answer_) return std::nullopt;
    return avicap::TRUE;
  }

  std::optional<avicap::BOOL> destroyWindow(avicap::HWND) override {
    // window keeps its value, so the next creation hands out the same handle.
    log.push_back("destroy");
    if (!answer_) return std::nullopt;
    return avicap::TRUE;
  }

  // A message as a line of the log: its short name and its argument.
  static std::string describe(avicap::UINT msg, avicap::WPARAM w, avicap::LPARAM l) {
    using namespace avicap;
    // A lambda, so that lParam is read as a string only in the cases that call it; in the others
    // it can be a function, a record or zero.
    const auto text = [l] { return std::string(reinterpret_cast<const char *>(l)); };
    switch (msg) {
    case WM_CAP_SET_CALLBACK_ERRORA:
      return "CALLBACK_ERROR " + callbackName(l);
    case WM_CAP_SET_CALLBACK_STATUSA:
      return "CALLBACK_STATUS " + callbackName(l);
    case WM_CAP_SET_CALLBACK_YIELD:
      return "CALLBACK_YIELD " + callbackName(l);
    case WM_CAP_SET_CALLBACK_FRAME:
      return "CALLBACK_FRAME " + callbackName(l);
    case WM_CAP_SET_CALLBACK_VIDEOSTREAM:
      return "CALLBACK_VIDEOSTREAM " + callbackName(l);
    case WM_CAP_SET_CALLBACK_WAVESTREAM:
      return "CALLBACK_WAVESTREAM " + callbackName(l);
    case WM_CAP_SET_CALLBACK_CAPCONTROL:
      return "CALLBACK_CAPCONTROL " + callbackName(l);
    case WM_CAP_DRIVER_CONNECT:
      return "CONNECT " + std::to_string(w);
    case WM_CAP_DRIVER_DISCONNECT:
      return "DISCONNECT";
    case WM_CAP_DRIVER_GET_CAPS:
      // wParam is the record size the caller passed, as it is for the two setup messages below.
      return "GET_CAPS " + std::to_string(w);
    case WM_CAP_FILE_SET_CAPTURE_FILEA:
      return "SET_CAPTURE_FILE " + text();
    case WM_CAP_FILE_SAVEDIBA:
      return "SAVEDIB " + text();
    case WM_CAP_EDIT_COPY:
      return "EDIT_COPY";
    case WM_CAP_DLG_VIDEOFORMAT:
      return "DLG_VIDEOFORMAT";
    case WM_CAP_DLG_VIDEOSOURCE:
      return "DLG_VIDEOSOURCE";
    case WM_CAP_DLG_VIDEOCOMPRESSION:
      return "DLG_VIDEOCOMPRESSION";
    case WM_CAP_SET_PREVIEW:
      return "PREVIEW " + std::to_string(w);
    case WM_CAP_SET_OVERLAY:
      return "OVERLAY " + std::to_string(w);
    case WM_CAP_SET_PREVIEWRATE:
      return "PREVIEWRATE " + std::to_string(w);
    case WM_CAP_SET_SCALE:
      return "SCALE " + std::to_string(w);
    case WM_CAP_GRAB_FRAME_NOSTOP:
      return "GRAB_FRAME_NOSTOP";
    case WM_CAP_SEQUENCE:
      return "SEQUENCE";
    case WM_CAP_STOP:
      return "STOP";
    case WM_CAP_GET_SEQUENCE_SETUP:
      return "GET_SETUP " + std::to_string(w);
    case WM_CAP_SET_SEQUENCE_SETUP:
      return "SET_SETUP " + std::to_string(w);
    default:
      // Logs the bare number, so an unexpected message still makes a comparison fail.
      return "message " + std::to_string(msg);
    }
  }

private:
  // Callbacks arrive as integers in lParam, so they are recognised by comparing addresses. Zero,
  // which removes a callback, becomes "none", and a function outside the table becomes "other".
  static std::string callbackName(avicap::LPARAM l) {
    const std::pair<avicap::LPARAM, const char *> known[] = {
        {reinterpret_cast<avicap::LPARAM>(&FrameCallback), "FrameCallback"},
        {reinterpret_cast<avicap::LPARAM>(&VideoStreamCallback), "VideoStreamCallback"},
        {reinterpret_cast<avicap::LPARAM>(&WaveStreamCallback), "WaveStreamCallback"},
        {reinterpret_cast<avicap::LPARAM>(&ErrorCallback), "ErrorCallback"},
        {reinterpret_cast<avicap::LPARAM>(&StatusCallback), "StatusCallback"},
        {reinterpret_cast<avicap::LPARAM>(&ControlCallback), "ControlCallback"},
        {reinterpret_cast<avicap::LPARAM>(&YieldCallback), "YieldCallback"},
    };
    if (l == 0) return "none";
    for (const auto &[address, name] : known)
      if (address == l) return name;
    return "other";
  }

  bool answer_;
  avicap::CaptureHook *previous_ = nullptr;
};

// The component's messages and errors as shown, with the thread each error box came on.
class ShownMessages : public CameraMessages {
public:
  std::vector<QString> messages;
  std::vector<QString> errors;
  std::vector<QThread *> errorThreads;
  void showMessage(const QString &text) override { messages.push_back(text); }
  void showError(const QString &text) override {
    errors.push_back(text);
    // Notes the thread on which the box is shown, not the one where the error arose, which is how
    // a test sees that the error changed threads.
    errorThreads.push_back(QThread::currentThread());
  }
};

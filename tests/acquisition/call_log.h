/*
 * Installs itself as the capture hook for its own lifetime and adds one short text to a list for
 * each intercepted call, in call order. Each override then returns an empty optional, so the log
 * gives no answer of its own. Logs that overlap must end in reverse order of creation, since each
 * puts back the hook it found.
 */
#pragma once
// Records every call that reaches the capture entry points and lets the capture window class
// handle it.
#include "platform/avicap/avicap.h"

#include <string>
#include <vector>

class CallLog : public avicap::CaptureHook {
public:
  CallLog() { previous_ = avicap::setCaptureHook(this); }
  ~CallLog() override { avicap::setCaptureHook(previous_); }
  // A copy would restore the previous hook a second time when destroyed.
  CallLog(const CallLog &) = delete;
  CallLog &operator=(const CallLog &) = delete;

  std::vector<std::string> calls;

  std::optional<avicap::HWND> createWindow(const char *, avicap::DWORD, int, int, int, int,
                                           avicap::HWND, int) override {
    calls.push_back("create");
    return std::nullopt;
  }
  std::optional<avicap::BOOL> driverDescription(avicap::UINT index, char *, int, char *,
                                                int) override {
    // The index is kept in the text: a query for driver 3 is logged as "description 3".
    calls.push_back("description " + std::to_string(index));
    return std::nullopt;
  }
  std::optional<avicap::LRESULT> message(avicap::HWND, avicap::UINT msg, avicap::WPARAM,
                                         avicap::LPARAM) override {
    calls.push_back("message " + std::to_string(msg));
    return std::nullopt;
  }
  std::optional<avicap::BOOL> setWindowPos(avicap::HWND, avicap::HWND, int, int, int, int,
                                           avicap::UINT) override {
    calls.push_back("place");
    return std::nullopt;
  }
  std::optional<avicap::BOOL> destroyWindow(avicap::HWND) override {
    calls.push_back("destroy");
    return std::nullopt;
  }

private:
  avicap::CaptureHook *previous_ = nullptr;
};

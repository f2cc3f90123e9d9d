#pragma once
// The callbacks registered with a capture window, readable from the recording thread, and
// their calls, which never let an exception out into the class.
#include "platform/avicap/avicap.h"

#include <atomic>
#include <string>

namespace avicap {

struct CallbackSlots {
  std::atomic<CAPSTATUSCALLBACKA> status{nullptr};
  std::atomic<CAPERRORCALLBACKA> error{nullptr};
  std::atomic<CAPYIELDCALLBACK> yield{nullptr};
  std::atomic<CAPVIDEOCALLBACK> frame{nullptr};
  std::atomic<CAPVIDEOCALLBACK> videoStream{nullptr};
  std::atomic<CAPWAVECALLBACK> waveStream{nullptr};
  std::atomic<CAPCONTROLCALLBACK> control{nullptr};

  void clear();

  // Each calls the registered callback, if any. An exception from it is swallowed; the
  // yield and control calls then answer as when no callback is registered (go on).
  void sendStatus(HWND window, int id, const std::string &text) const;
  void sendError(HWND window, int id, const std::string &text) const;
  bool askYield(HWND window) const;
  bool askControl(HWND window, int state) const;
  void sendFrame(HWND window, VIDEOHDR *header) const;
  void sendVideoStream(HWND window, VIDEOHDR *header) const;
};

} // namespace avicap

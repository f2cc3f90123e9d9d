#pragma once
// The reading thread of a connected capture window: takes every picture the driver gives and
// keeps the latest for the preview, the stills and the recording.
#include "platform/avicap/frame.h"
#include "platform/avicap/frame_source.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace avicap {

class LiveReader {
public:
  // Starts reading; `onFailure` is called once, on the reading thread, when the driver fails.
  LiveReader(std::unique_ptr<FrameSource> source,
             std::function<void(const std::string &)> onFailure);
  // Stops the thread and waits for it.
  ~LiveReader();
  LiveReader(const LiveReader &) = delete;
  LiveReader &operator=(const LiveReader &) = delete;

  // The latest picture; null before the first.
  std::shared_ptr<const Frame> latest() const;

  // Waits until a picture after number `after` arrives, the driver fails, `cancel` is set (and
  // wake() called) or `deadline` passes; gives the latest picture then (may be null or old).
  std::shared_ptr<const Frame> waitNewer(uint64_t after, Clock::time_point deadline,
                                         const std::atomic<bool> &cancel) const;

  // Makes waitNewer look at its cancel flag.
  void wake();

  bool failed() const;
  std::string failure() const;

private:
  void run();

  std::unique_ptr<FrameSource> source_;
  std::function<void(const std::string &)> onFailure_;
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::shared_ptr<const Frame> latest_;
  bool failed_ = false;
  std::string failure_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

} // namespace avicap

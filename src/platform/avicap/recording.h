#pragma once
// A streaming capture on a thread of its own: pictures taken from the live reader at the
// requested rate and written into an AVI file, with the capture's callbacks.
#include "platform/avicap/avicap.h"
#include "platform/avicap/callbacks.h"
#include "platform/avicap/compressors.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace avicap {

class LiveReader;

struct RecordingSetup {
  HWND window = nullptr;
  CAPTUREPARMS parms{};
  std::string path;
  Compression compression;
  std::shared_ptr<LiveReader> reader;
  std::shared_ptr<CallbackSlots> callbacks;
};

// What a recording wrote.
struct RecordingResult {
  uint32_t frames = 0;
  uint32_t dropped = 0;  // frames repeated because the driver had no new picture in time
  bool complete = false; // the file was finished with its index
};

class Recording {
public:
  // Starts the thread; `onEnd` is called on it once the file is complete.
  Recording(RecordingSetup setup, std::function<void()> onEnd);
  // Stops the recording and waits until the file is complete.
  ~Recording();
  Recording(const Recording &) = delete;
  Recording &operator=(const Recording &) = delete;

  // Asks the recording to end; returns at once.
  void stop();
  // Waits for the end.
  void wait();
  bool ended() const { return ended_; }
  // Valid once ended.
  const RecordingResult &result() const { return result_; }

  const CAPTUREPARMS &parms() const { return setup_.parms; }

private:
  void run();
  void record();

  RecordingSetup setup_;
  std::function<void()> onEnd_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> ended_{false};
  RecordingResult result_;
  std::thread thread_;
};

// The status texts of a capture.
std::string framesText(uint32_t frames, uint32_t dropped, uint64_t milliseconds);

} // namespace avicap

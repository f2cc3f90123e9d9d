#pragma once
// Automation for the calling thread: initialised while a ThreadInit lives on it.
namespace automation {

class ThreadInit {
public:
  ThreadInit();
  ~ThreadInit();
  ThreadInit(const ThreadInit &) = delete;
  ThreadInit &operator=(const ThreadInit &) = delete;
};

// Whether automation is initialised for the calling thread.
bool threadInitialized();

} // namespace automation

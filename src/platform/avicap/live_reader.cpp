#include "platform/avicap/live_reader.h"

namespace avicap {

LiveReader::LiveReader(std::unique_ptr<FrameSource> source,
                       std::function<void(const std::string &)> onFailure)
    : source_(std::move(source)), onFailure_(std::move(onFailure)) {
  thread_ = std::thread([this] { run(); });
}

LiveReader::~LiveReader() {
  stopping_ = true;
  source_->interrupt();
  thread_.join();
}

void LiveReader::run() {
  for (;;) {
    auto frame = std::make_shared<Frame>();
    std::string error;
    const bool read = source_->read(*frame, error);
    if (stopping_) return;
    std::unique_lock lock(mutex_);
    if (!read) {
      failed_ = true;
      failure_ = error;
      lock.unlock();
      arrived_.notify_all();
      try {
        if (onFailure_) onFailure_(error);
      } catch (...) {
      }
      return;
    }
    latest_ = std::move(frame);
    lock.unlock();
    arrived_.notify_all();
  }
}

std::shared_ptr<const Frame> LiveReader::latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

std::shared_ptr<const Frame> LiveReader::waitNewer(uint64_t after, Clock::time_point deadline,
                                                   const std::atomic<bool> &cancel) const {
  std::unique_lock lock(mutex_);
  arrived_.wait_until(lock, deadline, [&] {
    return failed_ || cancel.load() || (latest_ && latest_->sequence > after);
  });
  return latest_;
}

void LiveReader::wake() {
  { std::lock_guard lock(mutex_); }
  arrived_.notify_all();
}

bool LiveReader::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

std::string LiveReader::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

} // namespace avicap

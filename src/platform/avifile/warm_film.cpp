#include "platform/avifile/warm_film.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <mutex>
#include <vector>

namespace avifile::warm {
namespace {

using Clock = std::chrono::steady_clock;

struct Kept {
  std::shared_ptr<Demuxer> demuxer;
  bool fileKept = false; // released, not yet taken again
  std::vector<std::unique_ptr<FrameDecoder>> decoders;
  Clock::time_point due;
};

std::mutex &guard() {
  static std::mutex m;
  return m;
}

Kept &kept() {
  static Kept k;
  return k;
}

// Dropped outside the lock: closing a decoder waits for its threads.
Kept takeAll() {
  return std::exchange(kept(), Kept{});
}

// Closes the film when nothing took it within its time, on the window thread's loop; without
// one, the next call finds it due.
void arm() {
  QCoreApplication *app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return;
  static QPointer<QTimer> timer;
  if (!timer) {
    timer = new QTimer(app);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] { release(); });
    QObject::connect(app, &QObject::destroyed, [] { release(); });
  }
  timer->start(KeptFor);
}

// Takes the film out when its time is up, or when it is `other` a film than `demuxer`.
Kept expired(const Demuxer *demuxer = nullptr) {
  Kept &k = kept();
  if (k.demuxer && (Clock::now() >= k.due || (demuxer && k.demuxer.get() != demuxer)))
    return takeAll();
  return {};
}

void refresh() {
  kept().due = Clock::now() + std::chrono::milliseconds(KeptFor);
  arm();
}

} // namespace

std::shared_ptr<Demuxer> takeFile(const std::string &path) {
  Kept closing;
  const std::lock_guard lock(guard());
  closing = expired();
  Kept &k = kept();
  if (!k.demuxer || !k.fileKept) return nullptr;
  FileIdentity now;
  if (!identityOf(path, &now) || now != k.demuxer->identity()) {
    // Replaced or gone: what is kept of it is of no more use.
    if (k.demuxer->path() == path) closing = takeAll();
    return nullptr;
  }
  k.fileKept = false;
  return k.demuxer;
}

void opened(const std::shared_ptr<Demuxer> &demuxer) {
  Kept closing;
  const std::lock_guard lock(guard());
  closing = expired(demuxer.get());
}

void keepFile(std::shared_ptr<Demuxer> demuxer) {
  Kept closing;
  const std::lock_guard lock(guard());
  closing = expired(demuxer.get());
  Kept &k = kept();
  k.demuxer = std::move(demuxer);
  k.fileKept = true;
  refresh();
}

void keepDecoder(std::unique_ptr<FrameDecoder> decoder) {
  Kept closing;
  const std::lock_guard lock(guard());
  closing = expired(decoder->demuxer().get());
  Kept &k = kept();
  k.demuxer = decoder->demuxer();
  k.decoders.push_back(std::move(decoder));
  refresh();
}

std::unique_ptr<FrameDecoder> takeDecoder(const std::shared_ptr<Demuxer> &demuxer, int streamIndex,
                                          const gdi::BITMAPINFOHEADER *wanted) {
  Kept closing;
  const std::lock_guard lock(guard());
  closing = expired(demuxer.get());
  auto &decoders = kept().decoders;
  for (auto it = decoders.begin(); it != decoders.end(); ++it) {
    if ((*it)->streamIndex() != streamIndex || !(*it)->gives(wanted)) continue;
    std::unique_ptr<FrameDecoder> found = std::move(*it);
    decoders.erase(it);
    return found;
  }
  return nullptr;
}

void release() {
  Kept closing;
  const std::lock_guard lock(guard());
  closing = takeAll();
}

bool holding() {
  const std::lock_guard lock(guard());
  return kept().demuxer != nullptr;
}

} // namespace avifile::warm

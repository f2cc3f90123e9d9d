/*
 * Gives out integer handles in the form of HWND for capture windows and for ordinary Qt widgets,
 * and turns them back into pointers. Both kinds share one table behind one mutex, and the counter
 * that numbers them only rises, so a stale handle does not come to name a newer window. A capture
 * window's entry goes when remove is called, an ordinary widget's when Qt signals its destruction.
 */
#include "platform/avicap/window_registry.h"

#include "platform/avicap/avicap_qt.h"
#include "platform/avicap/capture_window.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <mutex>

namespace avicap {

namespace {

struct Entry {
  // Qt clears this when the widget dies, so an entry not yet removed yields null, not a dangling
  // pointer.
  QPointer<QWidget> widget;
  CaptureWindow *capture = nullptr;
};

struct Registry {
  std::mutex mutex;
  uintptr_t next = 0x100;
  std::map<uintptr_t, Entry> entries;
  // Lets a second request for the same widget return its first handle.
  std::map<QWidget *, uintptr_t> parents;
};

Registry &theRegistry() {
  static Registry registry;
  return registry;
}

HWND toHandle(uintptr_t value) {
  return reinterpret_cast<HWND>(value);
}

} // namespace

namespace registry {

HWND addCaptureWindow(CaptureWindow *window) {
  Registry &r = theRegistry();
  std::lock_guard lock(r.mutex);
  const uintptr_t value = r.next++;
  r.entries[value] = {window, window};
  return toHandle(value);
}

void remove(HWND handle) {
  Registry &r = theRegistry();
  std::lock_guard lock(r.mutex);
  r.entries.erase(reinterpret_cast<uintptr_t>(handle));
}

CaptureWindow *captureWindow(HWND handle) {
  Registry &r = theRegistry();
  std::lock_guard lock(r.mutex);
  auto found = r.entries.find(reinterpret_cast<uintptr_t>(handle));
  if (found == r.entries.end() || !found->second.widget) return nullptr;
  return found->second.capture;
}

} // namespace registry

HWND windowHandle(QWidget *widget) {
  if (!widget) return nullptr;
  // A capture window carries its own handle; numbering it here as well would give it two.
  if (auto *capture = qobject_cast<CaptureWindow *>(widget)) return capture->handle();
  Registry &r = theRegistry();
  std::lock_guard lock(r.mutex);
  auto known = r.parents.find(widget);
  if (known != r.parents.end()) return toHandle(known->second);
  const uintptr_t value = r.next++;
  r.entries[value] = {widget, nullptr};
  r.parents[widget] = value;
  // The pointer serves only as a map key here. Its entry must go, because a later widget may be
  // allocated at the same address and would inherit this handle.
  QObject::connect(widget, &QObject::destroyed, [value, widget] {
    Registry &registry = theRegistry();
    std::lock_guard guard(registry.mutex);
    registry.entries.erase(value);
    registry.parents.erase(widget);
  });
  return toHandle(value);
}

QWidget *windowWidget(HWND window) {
  Registry &r = theRegistry();
  std::lock_guard lock(r.mutex);
  auto found = r.entries.find(reinterpret_cast<uintptr_t>(window));
  if (found == r.entries.end()) return nullptr;
  return found->second.widget.data();
}

} // namespace avicap

#pragma once
// Binding a control's signal to a handler through the default error handler: an exception that
// leaves the handler goes to the error box and the event loop goes on; no exception crosses
// Qt's signal machinery.
#include "platform/forms/error_handler.h"

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <type_traits>
#include <utility>

namespace forms {

namespace detail {

// Calls handler with the signal's arguments when it takes them, else with none.
template <class Handler> auto guarded(Dialogs &dialogs, Handler handler) {
  return [&dialogs, handler = std::move(handler)](auto &&...args) mutable -> void {
    runGuarded(dialogs, [&] {
      if constexpr (std::is_invocable_v<Handler &, decltype(args)...>)
        handler(std::forward<decltype(args)>(args)...);
      else
        handler();
    });
  };
}

} // namespace detail

// Connects signal of sender to handler, run in receiver's thread while receiver lives.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connectGuarded(const Sender *sender, Signal signal, const QObject *receiver,
                                       Dialogs &dialogs, Handler handler) {
  return QObject::connect(sender, signal, receiver, detail::guarded(dialogs, std::move(handler)));
}

// The same, always queued onto receiver's thread: for signals emitted from another thread. The
// signal's arguments are copied, so they must be of types Qt can queue.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connectGuardedQueued(const Sender *sender, Signal signal,
                                             const QObject *receiver, Dialogs &dialogs,
                                             Handler handler) {
  return QObject::connect(sender, signal, receiver, detail::guarded(dialogs, std::move(handler)),
                          Qt::QueuedConnection);
}

// Runs handler later in receiver's thread, guarded; callable from any thread. Nothing runs when
// receiver is gone by then.
void postGuarded(const QObject *receiver, Dialogs &dialogs, std::function<void()> handler);

} // namespace forms

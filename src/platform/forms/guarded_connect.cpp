/*
 * Queues the guarded handler on the receiver's event loop, even from its own thread; dialogs is
 * held by reference and must outlive the call.
 */
#include "platform/forms/guarded_connect.h"

namespace forms {

void postGuarded(const QObject *receiver, Dialogs &dialogs, std::function<void()> handler) {
  QMetaObject::invokeMethod(const_cast<QObject *>(receiver),
                            detail::guarded(dialogs, std::move(handler)), Qt::QueuedConnection);
}

} // namespace forms

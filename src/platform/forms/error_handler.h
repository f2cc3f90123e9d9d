#pragma once
// The default error handler: an exception that leaves a handler ends that handler, its text
// goes to the error box, and the event loop goes on. Nothing done before it is undone.
#include "platform/forms/dialogs.h"

#include <exception>
#include <utility>

namespace forms {

// Shows the text of the exception in flight.
void showCurrentException(Dialogs &dialogs);

// Runs f, showing any exception that leaves it in the error box.
template <class F> void runGuarded(Dialogs &dialogs, F &&f) {
  try {
    std::forward<F>(f)();
  } catch (...) {
    showCurrentException(dialogs);
  }
}

} // namespace forms

/*
 * Rethrows the exception being handled to sort it by type, so it must run inside a catch block:
 * elsewhere the bare throw ends the program.
 */
#include "platform/forms/error_handler.h"

#include <stdexcept>

namespace forms {

void showCurrentException(Dialogs &dialogs) {
  try {
    throw;
  } catch (const std::exception &e) {
    dialogs.errorBox(QString::fromUtf8(e.what()));
  } catch (...) {
    dialogs.errorBox(QStringLiteral("Exception"));
  }
}

} // namespace forms

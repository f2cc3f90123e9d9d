#pragma once
// The in-process spreadsheet server behind "Excel.Application". Each creation makes a new
// application object; its "Workbooks"."Add" adds a workbook in memory, its "cells" fill the
// active sheet of the workbook added last. At the first return to the event loop after the
// application is made visible, each workbook is written as "ClasseurN.xlsx" in the server's
// private folder and opened in the user's program for .xlsx files as a new document; the
// application is then disconnected, as one the user has taken over.
#include "platform/automation/server_registry.h"
#include "platform/desktop/desktop.h"

#include <QString>
#include <memory>

namespace automation {

struct SpreadsheetState;

class SpreadsheetServer {
public:
  static const QString mimeType; // of .xlsx files
  static const QString progId;   // "Excel.Application"

  explicit SpreadsheetServer(desktop::Desktop desktop, QString folder = {});

  // A new application object. Raises "Invalid class string" when the desktop has no program
  // for .xlsx files; nothing is written then.
  DispatchRef createApplication() const;

  // Registers createApplication for progId.
  void registerIn(ServerRegistry &registry) const;

  const QString &folder() const;

private:
  std::shared_ptr<SpreadsheetState> state_;
};

} // namespace automation

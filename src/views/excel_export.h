#pragma once
// "Passer les valeurs à Excel": the values table copied cell by cell into a new workbook of a
// new spreadsheet application, driven late bound by automation.
#include "platform/automation/server_registry.h"
#include "platform/automation/variant.h"
#include "platform/forms/dialogs.h"

#include <cstdint>

class QFrame;
class QPushButton;

namespace forms {
class StringGrid;
}

namespace views {

class ExcelExport {
public:
  // Builds comXL in commandPanel and binds it; the cells are read from gril, rows 0 to
  // derligne. The spreadsheet server is registered in servers.
  ExcelExport(forms::Dialogs &dialogs, QFrame *commandPanel, const forms::StringGrid &gril,
              const std::int32_t &derligne);
  // Releases the workbook, then the application; the spreadsheet stays open.
  ~ExcelExport();
  ExcelExport(const ExcelExport &) = delete;
  ExcelExport &operator=(const ExcelExport &) = delete;

  void comXLClick();

  QPushButton *comXL = nullptr;

  // The servers by program identifier: "Excel.Application" is the desktop's spreadsheet.
  automation::ServerRegistry servers;
  // The application started and the workbook added by the last export.
  automation::Variant XLApp;
  automation::Variant XLBook;

private:
  const forms::StringGrid &gril_;
  const std::int32_t &derligne_;
};

} // namespace views

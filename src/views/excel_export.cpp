/*
 * Sends a text grid to a spreadsheet through automation calls made by name. The constructor
 * registers the server that each click then asks for an application, and the click keeps the
 * application and workbook in members until the next export or the destructor.
 */
#include "views/excel_export.h"

#include "analysis/kinematics.h"
#include "platform/automation/spreadsheet_server.h"
#include "platform/forms/controls.h"
#include "platform/forms/guarded_connect.h"
#include "platform/forms/string_grid.h"

#include <QFrame>
#include <QPushButton>

namespace views {

ExcelExport::ExcelExport(forms::Dialogs &dialogs, QFrame *commandPanel,
                         const forms::StringGrid &gril, const std::int32_t &derligne)
    : gril_(gril), derligne_(derligne) {
  automation::SpreadsheetServer(desktop::Desktop()).registerIn(servers);
  comXL = forms::wrappedButton(commandPanel, QStringLiteral("Passer les valeurs à Excel"), 118, 4,
                               105, 36);
  forms::connectGuarded(comXL, &QPushButton::clicked, comXL, dialogs, [this] { comXLClick(); });
}

ExcelExport::~ExcelExport() {
  // The workbook goes before the application it belongs to.
  XLBook.clear();
  XLApp.clear();
}

void ExcelExport::comXLClick() {
  XLApp = servers.create(QStringLiteral("Excel.Application"));
  XLApp.propertyPut(QStringLiteral("visible"), true);
  automation::Variant books = XLApp.method(QStringLiteral("Workbooks"));
  XLBook = books.method(QStringLiteral("Add"));
  // Column by column, top to bottom; empty cells too.
  for (int c = 0; c < analysis::kTableColumns; ++c)
    for (int r = 0; r <= derligne_; ++r)
      XLApp.propertyPut(QStringLiteral("cells"), r + 1, c + 1, gril_.cell(c, r));
  books.clear();
}

} // namespace views

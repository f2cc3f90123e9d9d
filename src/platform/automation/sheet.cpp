/*
 * Checks and converts the values put into the in-memory worksheet. Every check comes before the
 * cell map is touched, so a refused value leaves the previous cell in place.
 */
#include "platform/automation/sheet.h"

#include "platform/automation/ole_errors.h"
#include "platform/rtl/convert.h"
#include "platform/rtl/errors.h"

#include <cmath>

namespace automation {

std::optional<CellValue> cellFromText(const QString &text) {
  if (text.isEmpty()) return std::nullopt;
  try {
    const double number = static_cast<double>(rtl::StrToFloat(text));
    // A text that reads as an infinity or NaN is kept as text, like one that StrToFloat rejects.
    if (std::isfinite(number)) return CellValue(number);
  } catch (const rtl::Exception &) {
  }
  return CellValue(text);
}

void Sheet::put(int row, int column, const Variant &value) {
  if (row < 1 || row > maxRow || column < 1 || column > maxColumn) raiseError(SPREADSHEET_E_FAILED);
  std::optional<CellValue> cell;
  switch (value.type()) {
  case Variant::Type::Empty:
    break;
  case Variant::Type::Boolean:
    cell = CellValue(value.toBool());
    break;
  case Variant::Type::Integer:
  // Integers and numbers are both stored as double, the only numeric kind a cell has.
  case Variant::Type::Number:
    if (!std::isfinite(value.toNumber())) raiseError(SPREADSHEET_E_FAILED);
    cell = CellValue(value.toNumber());
    break;
  case Variant::Type::Text:
    if (value.toText().size() > maxTextLength) raiseError(SPREADSHEET_E_FAILED);
    cell = cellFromText(value.toText());
    break;
  case Variant::Type::Object:
    raiseError(DISP_E_TYPEMISMATCH);
  }
  const auto place = std::make_pair(row, column);
  // No value means the entry is erased, so cells() lists filled cells only.
  if (cell)
    cells_[place] = std::move(*cell);
  else
    cells_.erase(place);
}

} // namespace automation

#pragma once
// A worksheet held in memory: cells by row and column, each a number, a text or a Boolean.
#include "platform/automation/variant.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <variant>

namespace automation {

using CellValue = std::variant<double, QString, bool>;

// What a text put into a cell holds: a number when the whole text reads as one in the user's
// locale, else the very text; nothing for an empty text.
std::optional<CellValue> cellFromText(const QString &text);

class Sheet {
public:
  static constexpr int maxRow = 1048576;
  static constexpr int maxColumn = 16384;
  static constexpr qsizetype maxTextLength = 32767;

  // Puts a value at (row, column), both from 1; an empty value or text empties the cell.
  // Raises the spreadsheet's failure code for a place or a text beyond its limits.
  void put(int row, int column, const Variant &value);

  // The cells, ordered by row then column, both from 1.
  const std::map<std::pair<int, int>, CellValue> &cells() const { return cells_; }

private:
  std::map<std::pair<int, int>, CellValue> cells_;
};

// The spreadsheet's code for a call it cannot carry out.
constexpr std::uint32_t SPREADSHEET_E_FAILED = 0x800A03EC;

} // namespace automation

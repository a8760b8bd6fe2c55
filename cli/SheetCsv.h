#pragma once
// A sheet's rows as a spreadsheet's CSV and back: three columns ﾒﾓ1, ﾒﾓ2 and 数値, the number as
// the grid shows it. A sheet file holds one line per text, 301 rows and code page 932 only, so
// a CSV that breaks one of those is refused with the line it happens on.

#include <string>
#include <string_view>
#include <vector>

#include "core/RowTable.h"

namespace zabuki::sheetcsv {

enum class Encoding { Utf8, Cp932 };

// The CSV text of rows 1 .. Count(), a header line first. bom puts the UTF-8 byte order mark in
// front (for spreadsheets that take UTF-8 only so); it is ignored with Cp932.
std::string Format(const RowTable& rows, Encoding encoding, bool bom);

struct ImportResult {
  std::vector<RowRecord> rows;
  std::u16string reason;  // empty when the CSV was taken whole
  bool Ok() const { return reason.empty(); }
};

// The rows of a CSV of three columns. The first line is a header, and skipped, when its third
// field is text that is no number. An empty number field is 0. UTF-8 may start with a BOM.
ImportResult Import(std::string_view bytes, Encoding encoding);

}  // namespace zabuki::sheetcsv

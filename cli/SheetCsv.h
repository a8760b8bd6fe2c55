// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A sheet's rows as a spreadsheet's CSV and back: three columns ﾒﾓ1, ﾒﾓ2 and 数値, the number as
// the grid shows it. A sheet file holds one line per text, 301 rows and code page 932 only, so
// a CSV that breaks one of those is refused with the line it happens on.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RowTable.h"

namespace zabuki::sheetcsv {

enum class Encoding { Utf8, Cp932 };

// The first line of a CSV: a header only when it is exactly ﾒﾓ1,ﾒﾓ2,数値 (Own), always
// (Always), or never (Never). Nothing else is ever taken for a header.
enum class Header { Own, Always, Never };

// Written so, a memo would be a formula to a spreadsheet: it begins with '=', '+', '-', '@', a
// tab or a CR, perhaps after apostrophes. Such a memo goes out with one more apostrophe in
// front, and comes back without it.
bool NeedsFormulaGuard(std::u16string_view memo);

struct FormatOptions {
  Encoding encoding = Encoding::Utf8;
  bool bom = false;  // the UTF-8 byte order mark first; ignored with Cp932
  bool raw = false;  // memos as they are, with no apostrophe in front of a formula
};

// The CSV text of rows 1 .. Count(), a header line first.
std::string Format(const RowTable& rows, const FormatOptions& options);

struct ImportOptions {
  Encoding encoding = Encoding::Utf8;  // a file with a UTF-16 byte order mark is read as such
  Header header = Header::Own;
  bool raw = false;  // memos as they are, with no apostrophe taken off
};

struct ImportResult {
  std::vector<RowRecord> rows;
  std::u16string reason;  // empty when the CSV was taken whole
  bool Ok() const { return reason.empty(); }
};

// A CSV is refused at the first byte past this size.
inline constexpr std::size_t kMaxCsvBytes = 64 * 1024 * 1024;

// Reads a CSV as its bytes come, and refuses it at the first line or byte that cannot go into a
// sheet file, without reading on.
class Importer {
public:
  explicit Importer(const ImportOptions& options);
  ~Importer();
  Importer(const Importer&) = delete;
  Importer& operator=(const Importer&) = delete;

  // False once the CSV is refused: the rest of it need not be read.
  bool Feed(std::string_view piece);
  ImportResult Finish();

private:
  struct State;
  std::unique_ptr<State> state_;
};

ImportResult Import(std::string_view bytes, const ImportOptions& options);

// What a number field of a spreadsheet's CSV holds: digits with or without grouping commas,
// perhaps full width, a sign, a yen sign, blanks around; an empty field is 0. Nothing when the
// text is anything else (a percentage, a date, a word).
std::optional<double> SpreadsheetNumber(std::u16string_view text);

// The characters of the rows that a sheet file keeps as another ("\" comes back as "¥"), each
// once in the order they first stand, as "\ → ¥、〜 → ～"; empty when there are none.
std::u16string OneWayCharacters(const std::vector<RowRecord>& rows);

}  // namespace zabuki::sheetcsv

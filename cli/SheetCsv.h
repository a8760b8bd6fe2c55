// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A sheet's rows as a spreadsheet's CSV and back: three columns ﾒﾓ1, ﾒﾓ2 and 数値, the number as
// the grid shows it. A sheet file holds one line per text, 301 rows and code page 932 only, so
// a CSV that breaks one of those is refused with the line it happens on.

#include <cstddef>
#include <functional>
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
// The same a line at a time (the byte order mark goes with the header line).
void FormatEach(const RowTable& rows, const FormatOptions& options,
                const std::function<void(std::string&& line)>& take);

struct ImportOptions {
  Encoding encoding = Encoding::Utf8;  // a file with a UTF-16 byte order mark is read as such
  Header header = Header::Own;
  bool raw = false;  // memos as they are, with no apostrophe taken off
  // ',', '\t' or ';'; 0 for the one of them that splits line 1, outside quotes, into three
  // fields (a comma when none does).
  char separator = 0;
  // Code page 932 bytes that read as UTF-8 just as well are refused, since they most likely
  // are UTF-8, unless this is set.
  bool force = false;
};

// The separators a CSV may use, as the options name them.
std::optional<char> SeparatorNamed(std::string_view name);  // ",", ";", "tab"

struct ImportResult {
  std::vector<RowRecord> rows;  // when no sink took them
  int count = 0;                // the rows read
  std::u16string reason;        // empty when the CSV was taken whole
  bool Ok() const { return reason.empty(); }
};

// Takes each row as it is read, with the line of the CSV it starts on; gives why it cannot be
// taken, or the empty text.
using RowSink = std::function<std::u16string(RowRecord&& row, int line)>;

// A CSV is refused at the first byte past this size.
inline constexpr std::size_t kMaxCsvBytes = 64 * 1024 * 1024;

// Reads a CSV as its bytes come, and refuses it at the first line or byte that cannot go into a
// sheet file, without reading on.
class Importer {
public:
  // Without a sink the rows are collected into the result.
  explicit Importer(const ImportOptions& options, RowSink sink = {});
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
// perhaps full width, a sign (or the accounting minus △ or ▲ in front), a yen sign in front or
// 円 behind, blanks around; an empty field is 0. Nothing when the text is anything else (a
// percentage, a date, a word, a negative in brackets).
std::optional<double> SpreadsheetNumber(std::u16string_view text);

// The characters of the rows that a sheet file keeps as another ("\" comes back as "¥"), each
// once in the order they first stand, as "\ → ¥、〜 → ～"; empty when there are none.
class OneWayList {
public:
  void Add(const RowRecord& row);
  const std::u16string& Text() const { return listed_; }

private:
  std::u16string seen_, listed_;
};
std::u16string OneWayCharacters(const std::vector<RowRecord>& rows);

}  // namespace zabuki::sheetcsv

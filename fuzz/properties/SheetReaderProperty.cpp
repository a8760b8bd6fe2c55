// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/NumberRules.h"
#include "core/Utf.h"
#include "fuzz/properties/Properties.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileParser.h"

namespace zabuki::fuzz {
namespace {

bool Same(const ReadResult& a, const ReadResult& b) {
  return a.status == b.status && a.reason == b.reason && a.content == b.content;
}

// The bytes fed as a disk hands them over, in pieces of the given sizes (cycled), stopping when
// the parser says the rest no longer matters.
ReadResult ReadInPieces(std::string_view bytes, std::initializer_list<std::size_t> sizes) {
  SheetFileParser parser;
  auto size = sizes.begin();
  while (!bytes.empty()) {
    const std::size_t n = std::min(*size, bytes.size());
    if (!parser.Feed(bytes.substr(0, n))) break;
    bytes.remove_prefix(n);
    if (++size == sizes.end()) size = sizes.begin();
  }
  return parser.Finish();
}

// The window takes a measure only when CoerceNumber can read it; otherwise it keeps its own,
// here 0.
float Measure(const std::u16string& text) { return CoerceNumber(text).value_or(0.0f); }

std::string Row(std::size_t i) { return "row " + std::to_string(i + 1); }

Finding CompareAfterWriting(const SheetFileContent& read, const WindowGeometry& geometry,
                            const SheetFileContent& again) {
  if (again.sheetMemo != read.sheetMemo) return "the sheet memo changes";
  const WindowGeometryText written{FileNumberText(geometry.top), FileNumberText(geometry.left),
                                   FileNumberText(geometry.height), FileNumberText(geometry.width)};
  if (again.geometry != written) return "the window measures do not come back as written";
  if (again.rows.size() != read.rows.size())
    return std::to_string(read.rows.size()) + " rows come back as " +
           std::to_string(again.rows.size());
  for (std::size_t i = 0; i < read.rows.size(); ++i) {
    const RowRecord &was = read.rows[i], &now = again.rows[i];
    if (now.memo1 != was.memo1 || now.memo2 != was.memo2) return Row(i) + ": a memo changes";
    if (now.reserved != was.reserved) return Row(i) + ": a reserved text changes";
    if (!(now.value == ShownValue(was.value)))
      return Row(i) + ": value " + std::to_string(was.value) + " comes back as " +
             std::to_string(now.value);
  }
  return std::nullopt;
}

}  // namespace

Finding CheckSheetReader(std::string_view bytes) {
  const ReadResult whole = ParseSheetFile(bytes);
  // Where the pieces of a read end cannot change the verdict: a CR LF, a double-byte character
  // or the signature may be split between two of them.
  if (!Same(ReadInPieces(bytes, {1}), whole)) return "read byte by byte, the file reads otherwise";
  if (!Same(ReadInPieces(bytes, {7, 1, 64, 2, 4096, 3}), whole))
    return "read in uneven pieces, the file reads otherwise";
  if (!whole.Ok()) {
    if (whole.reason.empty()) return "a refused file has no reason";
    return std::nullopt;
  }
  const SheetFileContent& read = whole.content;
  if (read.rows.size() > static_cast<std::size_t>(RowTable::kCapacity))
    return "the file brings in " + std::to_string(read.rows.size()) + " rows";
  for (const RowRecord& row : read.rows)
    if (std::isnan(row.value) || std::isinf(row.value)) return "a value reads as not finite";

  SheetState state;
  ApplySheetFile(state, read);
  if (state.rows.Count() != static_cast<int>(read.rows.size()))
    return "the sheet takes " + std::to_string(state.rows.Count()) + " of " +
           std::to_string(read.rows.size()) + " rows";
  const WindowGeometry geometry{Measure(read.geometry.top), Measure(read.geometry.left),
                                Measure(read.geometry.height), Measure(read.geometry.width)};
  // Every text a read file holds can be written: no CR, no LF, nothing outside the code page.
  std::string written;
  const WriteResult format = FormatSheetFile(geometry, state.sheetMemo, state.rows, written);
  if (!format.ok) return "a file that reads cannot be written again: " + ToUtf8(format.reason);
  const ReadResult again = ParseSheetFile(written);
  if (!again.Ok()) return "the file as written is refused: " + ToUtf8(again.reason);
  if (auto finding = CompareAfterWriting(read, geometry, again.content)) return finding;

  // From then on the file is a fixed point: written again, it is the same byte for byte.
  SheetState reopened;
  ApplySheetFile(reopened, again.content);
  std::string rewritten;
  if (!FormatSheetFile(geometry, reopened.sheetMemo, reopened.rows, rewritten).ok ||
      rewritten != written)
    return "the file written a second time differs from the first";
  return std::nullopt;
}

}  // namespace zabuki::fuzz

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The sheet file: plain text in code page 932, CR LF after every line, an 11-line head and then
// 8 lines per row. Nothing here shows UI: every failure comes back as a reason.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/RowTable.h"
#include "core/SheetState.h"
#include "sheetfile/FileStamp.h"

namespace zabuki {

// What one sheet file may hold. A real sheet stays far below: a memo is a few words, 301 rows
// of them make a few kilobytes. The limits keep a damaged or hostile file from taking the
// memory of the window that holds the user's sheet. The reader refuses a file at the first
// byte past either limit, and the writer refuses to write such a file, so whatever is saved
// opens again. A line of the limit decodes to at most as many UTF-16 units, which is what an
// entry field holds.
inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;   // one line, without CR LF
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;  // the whole file

// Byte 0x5C is the yen sign on a Japanese system, which draws it as ¥, and code page 932 writes
// both "¥" and "\" as that byte. The reader gives ¥ for it in every text, so that a ¥ typed (the
// yen key gives U+00A5) comes back as typed, and a "\" comes back as the ¥ a Japanese system
// has always shown for it. The bytes stay as they are.
inline constexpr char16_t kYenSign = u'\u00A5';

// A row's lines: each field on the line of the row its FieldDef::fileLine names, the reserved
// texts in their order on the others. Whatever the fields are, a row keeps its 8 lines.
inline constexpr int kLinesPerRow = 8;
struct RowLine {
  const FieldDef* field = nullptr;  // the field on the line, or none
  int reserved = 0;                 // else the reserved text, from 0
};
constexpr std::array<RowLine, kLinesPerRow> RowLines() {
  std::array<RowLine, kLinesPerRow> lines{};
  int reserved = 0;
  for (int at = 0; at < kLinesPerRow; ++at) {
    RowLine& line = lines[static_cast<std::size_t>(at)];
    // No test of the pointer against null: GCC's -fsanitize=null makes that no constant.
    bool held = false;
    for (const FieldDef& def : kRowFields) {
      if (def.fileLine != at) continue;
      line.field = &def;
      held = true;
    }
    if (!held) line.reserved = reserved++;
  }
  return lines;
}
inline constexpr std::array<RowLine, kLinesPerRow> kRowLines = RowLines();

namespace rowlines {
// Every field on a line of its own, and as many lines left as a row has reserved texts.
constexpr bool Fit() {
  int fields = 0;
  for (int at = 0; at < kLinesPerRow; ++at) {
    int holders = 0;
    for (const FieldDef& def : kRowFields) holders += def.fileLine == at ? 1 : 0;
    if (holders > 1) return false;
    fields += holders;
  }
  return fields == kRowFieldCount && kLinesPerRow - fields == kReservedTexts;
}
}  // namespace rowlines
static_assert(rowlines::Fit(),
              "each field needs a row line of its own, and the reserved texts the rest");

// What one character of a text is once saved and opened again: itself, or the character the
// file keeps in its place (¥ for "\", ～ for 〜, …).
char16_t ReadBackAs(char16_t c);

// What a sheet file holds, parsed whole before anything of the open sheet changes.
struct SheetFileContent {
  WindowGeometryText geometry;
  std::u16string sheetMemo;
  std::vector<RowRecord> rows;  // at most RowTable::kCapacity
  bool operator==(const SheetFileContent&) const = default;
};

enum class ReadStatus {
  Ok,
  NotASheetFile,  // line 1 lacks the signature; reason is texts::kNotASheetFile
  Unreadable,     // the path cannot be opened or read; reason carries the system's text
  Damaged,        // ends early, too many rows, bytes that are not code page 932; names the line
};

struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  std::u16string reason;  // empty when Ok
  SheetFileContent content;
  FileStamp stamp;  // of the file as read, by ReadSheetFile
  bool Ok() const { return status == ReadStatus::Ok; }
};

// Parses the bytes of a sheet file. Lines end at CR LF or a lone LF.
ReadResult ParseSheetFile(std::string_view bytes);
// Reads and parses the file at the path.
ReadResult ReadSheetFile(const std::filesystem::path& path);

// Puts what was read into the sheet: the current rows are emptied (their reserved texts stay in
// the slots), then the rows, the sheet memo and the window geometry are taken over.
void ApplySheetFile(SheetState& state, SheetFileContent content);

// The window's outer place and size in twips at the moment of saving.
struct WindowGeometry {
  float top = 0, left = 0, height = 0, width = 0;
};

struct WriteResult {
  bool ok = true;
  std::u16string reason;  // names the row and field, or carries the system's text
};

// The bytes of the file, or a refusal for a text with CR/LF or a character the code page lacks
// (then bytes is left empty). Nothing is ever replaced by "?".
WriteResult FormatSheetFile(const WindowGeometry& geometry, std::u16string_view sheetMemo,
                            const RowTable& rows, std::string& bytes);

// A sheet file's bytes made a row at a time, each text encoded as it comes, so that a large
// sheet is never held as text and as bytes at once: Begin once, then AddRow for rows 1, 2, …
// The first text that cannot be written (a line break, a character the code page lacks, a
// line or the file past its limit) refuses it, with the reason naming the row and field.
class SheetFileWriter {
public:
  bool Begin(const WindowGeometry& geometry, std::u16string_view sheetMemo);
  bool AddRow(const RowRecord& row);
  int Rows() const { return rows_; }
  bool Ok() const { return reason_.empty(); }
  const std::u16string& Reason() const { return reason_; }
  std::size_t Size() const { return size_; }
  // The bytes written so far, the head and then one piece a row.
  std::vector<std::string_view> Pieces() const;

private:
  bool Line(std::u16string_view content, int row = 0, std::u16string_view name = {});
  bool Refuse(std::u16string reason);
  void EndPiece();

  std::vector<std::string> pieces_;
  std::string current_;
  std::size_t size_ = 0;
  int rows_ = 0;
  std::u16string reason_;
};

// Formats, writes a temporary file beside the target, flushes it to disk and renames it over
// the target. On any failure the target is untouched. written, when given, gets the stamp of
// the file as written.
WriteResult WriteSheetFile(const std::filesystem::path& path, const WindowGeometry& geometry,
                           std::u16string_view sheetMemo, const RowTable& rows,
                           FileStamp* written = nullptr);
// The same with bytes a writer has made.
WriteResult WriteSheetFile(const std::filesystem::path& path, const SheetFileWriter& writer,
                           FileStamp* written = nullptr);

}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "sheetfile/SheetFile.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>
#include <utility>

#include "core/CodePage.h"
#include "core/NumberRules.h"
#include "core/Texts.h"
#include "core/Utf.h"
#include "sheetfile/FileAccess.h"
#include "sheetfile/SheetFileParser.h"
#include "sheetfile/SheetFileReasons.h"

namespace zabuki {
namespace {

// Turns a sheet into the bytes of its file and reads such a file back. For writing, Fill sends the
// head and then the rows through a SheetFileWriter, which encodes and checks each line and keeps
// the first refusal; the target is replaced only when there was none. For reading, each piece is
// hashed and then fed to the parser, and ApplySheetFile later moves the parsed content into the
// open sheet. Both directions yield a FileStamp for a later comparison with the disk.
constexpr std::string_view kLineEndBytes = "\r\n";
constexpr std::u16string_view kReservedHeadLine = u"RESERVED";
constexpr int kReservedHeadLines = 5;

constexpr std::u16string_view kReservedNames[] = {u"予備1", u"予備2", u"予備3", u"予備4", u"予備5"};
static_assert(std::size(kReservedNames) == kReservedTexts);

}  // namespace

// Each line goes to bytes as it is added: the file is never held as text and bytes at once.
bool SheetFileWriter::Line(std::u16string_view content, int row, std::u16string_view name) {
  // Row 0 stands for the head, whose texts go by their name alone. Being a lambda, it builds the
  // name only for a refusal.
  auto named = [&] { return row == 0 ? std::u16string(name) : reasons::FieldName(row, name); };
  if (std::any_of(content.begin(), content.end(),
                  [](char16_t c) { return c == u'\r' || c == u'\n'; }))
    return Refuse(reasons::HoldsLineBreak(named()));
  std::size_t failedAt = 0;
  std::optional<std::string> encoded = cp932::Encode(content, &failedAt);
  if (!encoded) {
    if (!cp932::Available()) return Refuse(reasons::NoCodePage932Converter());
    // An index at or past the end is not read; the reason then gets code point 0.
    const char32_t codePoint =
        failedAt < content.size() ? ReadCodePoint(content, failedAt).codePoint : 0;
    return Refuse(reasons::CannotEncode(named(), codePoint));
  }
  if (encoded->size() > kMaxLineBytes) return Refuse(reasons::FieldTooLong(named(), kMaxLineBytes));
  // The line limit leaves out the CR LF and the file limit counts it: a line of 1048576 bytes
  // passes and adds 1048578 here.
  size_ += encoded->size() + kLineEndBytes.size();
  if (size_ > kMaxFileBytes) return Refuse(reasons::SheetTooLarge(kMaxFileBytes));
  current_ += *encoded;
  current_ += kLineEndBytes;
  return true;
}

bool SheetFileWriter::Refuse(std::u16string reason) {
  // The first reason stays. Ok() tests only whether this text is empty, so a refusal needs a
  // reason that is not.
  if (reason_.empty()) reason_ = std::move(reason);
  return false;
}

void SheetFileWriter::EndPiece() {
  // The piece lives as long as the writer, so the spare room left by appending would otherwise be
  // held once per row.
  current_.shrink_to_fit();
  pieces_.push_back(std::move(current_));
  current_ = std::string();
}

// Writes 1 title, 4 measures, 1 memo and 5 reserved lines, the 11 head lines the parser counts
// before the first row. Nothing is reset here, so it needs a fresh writer.
bool SheetFileWriter::Begin(const WindowGeometry& geometry, std::u16string_view sheetMemo) {
  if (!Line(texts::kAppTitle)) return false;
  for (const float measure : {geometry.top, geometry.left, geometry.height, geometry.width})
    if (!Line(FileNumberText(measure))) return false;
  if (!Line(sheetMemo, 0, texts::kSheetMemo)) return false;
  for (int i = 0; i < kReservedHeadLines; ++i)
    if (!Line(kReservedHeadLine)) return false;
  EndPiece();
  return true;
}

bool SheetFileWriter::AddRow(const RowRecord& row) {
  if (!Ok()) return false;
  // Counted before its lines are written, so that a refusal names this row, starting from 1.
  const int k = ++rows_;
  for (const RowLine& line : kRowLines) {
    // Means something only on a line without a field; on the others it stays 0 and goes unused.
    const auto reserved = static_cast<std::size_t>(line.reserved);
    const FieldDef* field = line.field;
    const bool written = !field ? Line(row.reserved[reserved], k, kReservedNames[reserved])
                         : field->IsNumber()
                             ? Line(FileNumberText(row.*field->number), k, field->header)
                             : Line(row.*field->text, k, field->header);
    if (!written) return false;
  }
  EndPiece();
  return true;
}

// The views point into the writer's own strings, so they hold only while the writer lives and gets
// no further piece. Lines of a refused row never reach a piece and do not show up here.
std::vector<std::string_view> SheetFileWriter::Pieces() const {
  return std::vector<std::string_view>(pieces_.begin(), pieces_.end());
}

ReadResult ReadSheetFile(const std::filesystem::path& path) try {
  SheetFileParser parser;
  // Taken before the bytes: a write during the read then shows as a change at the next Save.
  const std::optional<FileStamp> before = StampWith(path, 0);
  std::uint64_t hash = kStartHash;
  auto failure = fileaccess::ReadInPieces(path, [&parser, &hash](std::string_view piece) {
    hash = HashBytes(piece, hash);
    return parser.Feed(piece);
  });
  if (failure) {
    ReadResult result;
    result.status = ReadStatus::Unreadable;
    result.reason = std::move(*failure);
    return result;
  }
  ReadResult result = parser.Finish();
  // Size and time come from before the read, the hash from the bytes read. Without the early stamp
  // the result keeps a default one.
  if (before) result.stamp = {before->size, before->modified, hash};
  return result;
} catch (const std::bad_alloc&) {
  // The limits keep a read far below any memory a machine has; a failed allocation still ends
  // the read with a reason, not the program.
  ReadResult result;
  result.status = ReadStatus::Unreadable;
  result.reason = reasons::OutOfMemoryReading();
  return result;
}

void ApplySheetFile(SheetState& state, SheetFileContent content) {
  // A parsed file never holds more rows than the table has slots for.
  if (content.rows.size() > static_cast<std::size_t>(RowTable::kCapacity))
    content.rows.resize(RowTable::kCapacity);
  state.rows.ReplaceRows(std::move(content.rows));
  state.sheetMemo = std::move(content.sheetMemo);
  state.geometry = std::move(content.geometry);
}

namespace {

// The sheet memo and the rows in a writer, or the reason why they cannot be written.
WriteResult Fill(SheetFileWriter& writer, const WindowGeometry& geometry,
                 std::u16string_view sheetMemo, const RowTable& rows) {
  // The loop body is empty because AddRow in the condition does the work and ends the loop at the
  // first refusal. Ok() below then covers a refused head and a refused row alike.
  if (writer.Begin(geometry, sheetMemo))
    for (int k = 1; k <= rows.Count() && writer.AddRow(rows.Slot(k)); ++k) {
    }
  if (!writer.Ok()) return {false, writer.Reason()};
  return {};
}

}  // namespace

WriteResult FormatSheetFile(const WindowGeometry& geometry, std::u16string_view sheetMemo,
                            const RowTable& rows, std::string& bytes) {
  bytes.clear();
  SheetFileWriter writer;
  WriteResult formatted = Fill(writer, geometry, sheetMemo, rows);
  if (!formatted.ok) return formatted;
  for (const std::string_view piece : writer.Pieces()) bytes += piece;
  return {};
}

WriteResult WriteSheetFile(const std::filesystem::path& path, const WindowGeometry& geometry,
                           std::u16string_view sheetMemo, const RowTable& rows,
                           FileStamp* written) try {
  // The whole sheet is formatted in memory before the path is touched, so a text that cannot be
  // written leaves the disk alone.
  SheetFileWriter writer;
  WriteResult formatted = Fill(writer, geometry, sheetMemo, rows);
  if (!formatted.ok) return formatted;
  return WriteSheetFile(path, writer, written);
} catch (const std::bad_alloc&) {
  return {false, reasons::OutOfMemoryWriting()};
}

WriteResult WriteSheetFile(const std::filesystem::path& path, const SheetFileWriter& writer,
                           FileStamp* written) try {
  // A refused writer still holds the pieces before the refusal; writing them would replace the
  // file with a cut-off sheet.
  if (!writer.Ok()) return {false, writer.Reason()};
  const std::vector<std::string_view> pieces = writer.Pieces();
  if (auto failure = fileaccess::ReplaceAtomically(path, pieces))
    return {false, std::move(*failure)};
  if (written) {
    // Hashing the pieces in order gives the same value as ReadSheetFile gets from the file,
    // however that read is divided.
    written->hash = kStartHash;
    for (const std::string_view piece : pieces) written->hash = HashBytes(piece, written->hash);
  }
  // The size and time exist only once the file is in place. If they cannot be had, the save still
  // succeeds, and the caller's stamp changes only in its hash.
  if (auto stamp = written ? StampWith(path, written->hash) : std::nullopt) *written = *stamp;
  return {};
} catch (const std::bad_alloc&) {
  return {false, reasons::OutOfMemoryWriting()};
}

char16_t ReadBackAs(char16_t c) {
  if (c == u'\\') return kYenSign;
  // A character that comes back as a backslash ends as ¥ too, since the parser turns each decoded
  // backslash into ¥. So ¥ itself gives ¥ whether or not the table lists it.
  for (const cp932::OneWay& oneWay : cp932::kOneWayCharacters)
    if (c == oneWay.written) return oneWay.readBack == u'\\' ? kYenSign : oneWay.readBack;
  return c;
}

}  // namespace zabuki

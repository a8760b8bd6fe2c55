// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "sheetfile/SheetFile.h"

#include <algorithm>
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

constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr std::string_view kLineEndBytes = "\r\n";
constexpr std::u16string_view kReservedHeadLine = u"RESERVED";
constexpr int kReservedHeadLines = 5;

// A text of the file, remembered so that a character the code page lacks can be named.
struct TextField {
  std::size_t start;
  std::size_t end;
  int row;  // 0 for the sheet memo
  std::u16string_view name;
  std::size_t line;  // from 0
};

constexpr std::u16string_view kReservedNames[] = {u"予備1", u"予備2", u"予備3", u"予備4", u"予備5"};

std::u16string FieldName(const TextField& field) {
  return field.row == 0 ? std::u16string(field.name) : reasons::FieldName(field.row, field.name);
}

// The whole file as one text, converted in one go; the fields say where each text stands.
class FileText {
public:
  void Line(std::u16string_view content) {
    text_ += content;
    text_ += kLineEnd;
    ++lines_;
  }
  // False when the text holds a line break, which would split it over two lines.
  bool TextLine(std::u16string_view content, int row, std::u16string_view name) {
    const TextField field{text_.size(), text_.size() + content.size(), row, name, lines_};
    if (std::any_of(content.begin(), content.end(),
                    [](char16_t c) { return c == u'\r' || c == u'\n'; })) {
      refusal_ = reasons::HoldsLineBreak(FieldName(field));
      return false;
    }
    fields_.push_back(field);
    Line(content);
    return true;
  }
  const std::u16string& Reason() const { return refusal_; }

  WriteResult Encode(std::string& bytes) const {
    std::size_t failedAt = 0;
    auto encoded = cp932::Encode(text_, &failedAt);
    if (encoded) {
      if (auto refusal = PastLimits(*encoded)) return {false, std::move(*refusal)};
      bytes = std::move(*encoded);
      return {};
    }
    if (!cp932::Available()) return {false, reasons::NoCodePage932Converter()};
    const char32_t codePoint =
        failedAt < text_.size() ? ReadCodePoint(text_, failedAt).codePoint : 0;
    for (const TextField& field : fields_)
      if (failedAt >= field.start && failedAt < field.end)
        return {false, reasons::CannotEncode(FieldName(field), codePoint)};
    // Only the texts can hold a character outside the code page; this is a safety net.
    return {false, reasons::CannotEncode(u"ファイル", codePoint)};
  }

private:
  // What the reader would refuse: a line or the whole file past its limit.
  std::optional<std::u16string> PastLimits(std::string_view bytes) const {
    if (bytes.size() > kMaxFileBytes) return reasons::SheetTooLarge(kMaxFileBytes);
    std::size_t line = 0;
    auto field = fields_.begin();
    for (std::size_t start = 0; start < bytes.size(); ++line) {
      const std::size_t end = std::min(bytes.find(kLineEndBytes, start), bytes.size());
      while (field != fields_.end() && field->line < line) ++field;
      if (end - start > kMaxLineBytes && field != fields_.end() && field->line == line)
        return reasons::FieldTooLong(FieldName(*field), kMaxLineBytes);
      start = end + kLineEndBytes.size();
    }
    return std::nullopt;
  }

  std::u16string text_;
  std::size_t lines_ = 0;
  std::vector<TextField> fields_;
  std::u16string refusal_;
};

}  // namespace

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

WriteResult FormatSheetFile(const WindowGeometry& geometry, std::u16string_view sheetMemo,
                            const RowTable& rows, std::string& bytes) {
  bytes.clear();
  FileText file;
  file.Line(texts::kAppTitle);
  for (const float measure : {geometry.top, geometry.left, geometry.height, geometry.width})
    file.Line(FileNumberText(measure));
  if (!file.TextLine(sheetMemo, 0, texts::kSheetMemo)) return {false, file.Reason()};
  for (int i = 0; i < kReservedHeadLines; ++i) file.Line(kReservedHeadLine);

  for (int k = 1; k <= rows.Count(); ++k) {
    const RowRecord& row = rows.Slot(k);
    if (!file.TextLine(row.memo1, k, texts::kMemo1) || !file.TextLine(row.memo2, k, texts::kMemo2))
      return {false, file.Reason()};
    file.Line(FileNumberText(row.value));
    for (std::size_t i = 0; i < row.reserved.size(); ++i)
      if (!file.TextLine(row.reserved[i], k, kReservedNames[i])) return {false, file.Reason()};
  }
  return file.Encode(bytes);
}

WriteResult WriteSheetFile(const std::filesystem::path& path, const WindowGeometry& geometry,
                           std::u16string_view sheetMemo, const RowTable& rows,
                           FileStamp* written) try {
  std::string bytes;
  WriteResult formatted = FormatSheetFile(geometry, sheetMemo, rows, bytes);
  if (!formatted.ok) return formatted;
  if (auto failure = fileaccess::ReplaceAtomically(path, bytes))
    return {false, std::move(*failure)};
  if (written) written->hash = HashBytes(bytes);
  if (auto stamp = written ? StampWith(path, written->hash) : std::nullopt) *written = *stamp;
  return {};
} catch (const std::bad_alloc&) {
  return {false, reasons::OutOfMemoryWriting()};
}

char16_t ReadBackAs(char16_t c) {
  if (c == u'\\') return kYenSign;
  for (const cp932::OneWay& oneWay : cp932::kOneWayCharacters)
    if (c == oneWay.written) return oneWay.readBack == u'\\' ? kYenSign : oneWay.readBack;
  return c;
}

}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "sheetfile/SheetFileReasons.h"

#include <string>

#include "core/Utf.h"
#include "sheetfile/SheetFileParser.h"

namespace zabuki::reasons {
namespace {

// Builds the Japanese sentences that tell why a sheet file was refused or could not be written.
// Each function turns its arguments into a new UTF-16 string; there is no shared state and no
// order of calls, and the views passed in need live only for the call. Sentences that end in the
// system's own text go through WithSystemText, which adds the full-width brackets and the closing
// 。, so `what` must come without a full stop. Places in a file are worded by FileLine, and limits
// come from arguments or the parser's constants, never as digits typed into a sentence.
std::u16string WithSystemText(std::u16string_view what, std::u16string_view systemText) {
  std::u16string text(what);
  text += u"（";
  text += systemText;
  text += u"）。";
  return text;
}

// Writes at least four digits, as the U+ notation expects: leading zeros are dropped only in the
// two highest places. U+A5 gives "00A5", U+1F600 gives "1F600".
std::u16string Hex(char32_t codePoint) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  // Starting at bit 20 gives six digits, enough for the highest code point, U+10FFFF.
  for (int shift = 20; shift >= 0; shift -= 4) {
    const auto digit = (codePoint >> shift) & 0xF;
    if (digit != 0 || !text.empty() || shift < 16) text += kDigits[digit];
  }
  return text;
}

}  // namespace

std::u16string FileLine(int line) { return u"ファイルの" + Decimal(line) + u"行目"; }

// A file of two lines passes 3 here: the head needs kHeadLines lines and the third is the first
// one missing.
std::u16string EndsInHead(int missingLine) {
  return u"ファイルが途中で終わっています。先頭の" + Decimal(SheetFileParser::kHeadLines) +
         u"行がそろっていません（" + FileLine(missingLine) + u"がありません）。";
}

// `row` counts data rows, while `missingLine` counts lines of the file, head included, so the two
// numbers differ for the same place.
std::u16string EndsInRow(int row, int missingLine) {
  return u"ファイルが" + Decimal(row) + u"件目のデータの途中で終わっています（" +
         FileLine(missingLine) + u"がありません）。";
}

std::u16string TooManyRows(int firstLineOfExtraRow) {
  // The limit appears twice, as itself and plus one: with 301 rows allowed, the sentence says that
  // row 302 begins at the given line.
  constexpr int kMaxRows = SheetFileParser::kMaxRows;
  return u"データが" + Decimal(kMaxRows) + u"件を超えています（" + FileLine(firstLineOfExtraRow) +
         u"から" + Decimal(kMaxRows + 1) + u"件目が始まります）。";
}

std::u16string NotCodePage932(int line) {
  return FileLine(line) + u"にShift_JIS（コードページ932）として読めないバイトがあります。";
}

std::u16string LoneCarriageReturn(int line) {
  return FileLine(line) + u"の途中に改行ではないCRがあります。";
}

std::u16string LineTooLong(int line, std::size_t limitBytes) {
  return FileLine(line) + u"が長すぎます（1行は" + Decimal(static_cast<long long>(limitBytes)) +
         u"バイトまでです）。";
}

std::u16string FileTooLarge(std::size_t limitBytes) {
  return u"ファイルが大きすぎます（シートのファイルは" +
         Decimal(static_cast<long long>(limitBytes)) + u"バイトまでです）。";
}

std::u16string NoCodePage932Converter() {
  return u"このシステムではShift_JIS（コードページ932）の文字コード変換を使えません。";
}

std::u16string OutOfMemoryReading() { return u"メモリが足りないため、ファイルを読めません。"; }

std::u16string NotARegularFile(std::u16string_view kind) {
  return u"普通のファイルではないため開けません（" + std::u16string(kind) + u"）。";
}

std::u16string CannotOpen(std::u16string_view systemText) {
  return WithSystemText(u"ファイルを開けません", systemText);
}

std::u16string CannotRead(std::u16string_view systemText) {
  return WithSystemText(u"ファイルを読めません", systemText);
}

// The result is the `fieldName` that the field reasons below expect: row 3 with "予備2" gives
// "3行目の予備2". The sheet memo belongs to no row, so its bare name is passed to them instead.
std::u16string FieldName(int row, std::u16string_view field) {
  return Decimal(row) + u"行目の" + std::u16string(field);
}

std::u16string HoldsLineBreak(std::u16string_view fieldName) {
  return std::u16string(fieldName) + u"に改行が含まれているため保存できません。";
}

// Gives the character and its code, such as 「😀」（U+1F600）, since the glyph alone may not display or
// may look like another one.
std::u16string CannotEncode(std::u16string_view fieldName, char32_t codePoint) {
  std::u16string text(fieldName);
  text += u"に保存できない文字";
  // A lone surrogate has no glyph to show; its code says enough.
  if (!IsSurrogate(codePoint)) {
    text += u"「";
    AppendCodePoint(text, codePoint);
    text += u"」";
  }
  text += u"（U+" + Hex(codePoint) + u"）があります。Shift_JIS（コードページ932）にない文字です。";
  return text;
}

std::u16string FieldTooLong(std::u16string_view fieldName, std::size_t limitBytes) {
  return std::u16string(fieldName) + u"が長すぎるため保存できません（1項目は" +
         Decimal(static_cast<long long>(limitBytes)) + u"バイトまでです）。";
}

std::u16string SheetTooLarge(std::size_t limitBytes) {
  return u"シートが大きすぎるため保存できません（ファイルは" +
         Decimal(static_cast<long long>(limitBytes)) + u"バイトまでです）。";
}

std::u16string OutOfMemoryWriting() { return u"メモリが足りないため、保存できません。"; }

std::u16string CannotSaveOver(std::u16string_view kind) {
  return u"保存先が普通のファイルではないため保存できません（" + std::u16string(kind) + u"）。";
}

std::u16string LinkWithoutTarget() {
  return u"保存先はリンク先のないシンボリックリンクのため保存できません。";
}

std::u16string CannotKeepPermissions(std::u16string_view systemText) {
  return WithSystemText(u"元のファイルのアクセス権を保存するファイルに付けられません", systemText);
}

// Unlike CannotReplace, this is worded for a file that already has its new content: only its
// arrival on the disk is unconfirmed, so the old content must not be presumed to be still there.
std::u16string NotDurable(std::u16string_view systemText) {
  return WithSystemText(u"ファイルは置き換えましたが、ディスクに書き込まれたことを確かめられません",
                        systemText);
}

std::u16string CannotCreateTemporary(std::u16string_view systemText) {
  return WithSystemText(u"保存用の一時ファイルを作れません", systemText);
}

std::u16string CannotWrite(std::u16string_view systemText) {
  return WithSystemText(u"ファイルに書き込めません", systemText);
}

std::u16string CannotReplace(std::u16string_view systemText) {
  return WithSystemText(u"ファイルを置き換えられません", systemText);
}

}  // namespace zabuki::reasons

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "sheetfile/SheetFileParser.h"

#include <algorithm>
#include <utility>

#include "core/CodePage.h"
#include "core/NumberRules.h"
#include "core/Texts.h"
#include "sheetfile/SheetFileReasons.h"

namespace zabuki {
namespace {

// The signature is 8 characters of two bytes each in code page 932; line 1 is never needed
// beyond them.
constexpr std::size_t kSignatureBytes = 16;

constexpr int kFirstRowLine = SheetFileParser::kHeadLines + 1;
constexpr int kFirstLineOfExtraRow =
    kFirstRowLine + SheetFileParser::kLinesPerRow * SheetFileParser::kMaxRows;

ReadResult Refused(ReadStatus status, std::u16string reason) {
  ReadResult result;
  result.status = status;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

SheetFileParser::LineUse SheetFileParser::UseOf(int lineNumber) {
  if (lineNumber == 1) return LineUse::Signature;
  if (lineNumber <= 6) return LineUse::Text;  // geometry and sheet memo
  if (lineNumber <= kHeadLines) return LineUse::Ignored;
  const RowLine& line =
      kRowLines[static_cast<std::size_t>((lineNumber - kFirstRowLine) % kLinesPerRow)];
  return line.field && line.field->IsNumber() ? LineUse::Value : LineUse::Text;
}

bool SheetFileParser::Feed(std::string_view bytes) {
  if (done_) return false;
  // Bytes past the file limit are never looked at: the file is refused where it passes it,
  // unless the bytes before already decided.
  const bool pastLimit = bytes.size() > kMaxFileBytes - fileBytes_;
  if (pastLimit) bytes = bytes.substr(0, kMaxFileBytes - fileBytes_);
  fileBytes_ += bytes.size();
  while (!done_ && !bytes.empty()) {
    if (!inLine_) {
      StartLine();
      if (done_) break;
    }
    const auto lf = bytes.find('\n');
    TakeLineBytes(bytes.substr(0, lf));
    if (lf == std::string_view::npos || done_) break;
    EndLine(true);
    bytes.remove_prefix(lf + 1);
  }
  if (pastLimit) Refuse(reasons::FileTooLarge(kMaxFileBytes));
  return !done_;
}

void SheetFileParser::Refuse(std::u16string reason, ReadStatus status) {
  if (done_) return;
  fault_ = std::move(reason);
  faultStatus_ = status;
  done_ = true;
}

void SheetFileParser::StartLine() {
  ++lineNumber_;
  inLine_ = true;
  if (lineNumber_ >= kFirstLineOfExtraRow) {
    // The end of the file is tested before each row, so one byte here already makes a 302nd row.
    Refuse(reasons::TooManyRows(kFirstLineOfExtraRow));
    return;
  }
  use_ = UseOf(lineNumber_);
  if (use_ != LineUse::Text && use_ != LineUse::Value) return;
  if (lineNumber_ >= kFirstRowLine && (lineNumber_ - kFirstRowLine) % kLinesPerRow == 0)
    content_.rows.emplace_back();
  lineBytes_ = 0;
  hasCarry_ = false;
  crPastLimit_ = false;
  text_.clear();
}

void SheetFileParser::TakeLineBytes(std::string_view bytes) {
  switch (use_) {
    case LineUse::Signature:
      if (!signatureChecked_) {
        lineOne_.append(bytes.substr(0, kSignatureBytes - lineOne_.size()));
        if (lineOne_.size() == kSignatureBytes) CheckSignature();
      }
      break;
    case LineUse::Text:
    case LineUse::Value:
      TakeKeptBytes(bytes);
      break;
    case LineUse::Ignored:
      break;
  }
}

void SheetFileParser::TakeKeptBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  if (crPastLimit_) {
    Refuse(reasons::LineTooLong(lineNumber_, kMaxLineBytes));
    return;
  }
  const std::string_view within = bytes.substr(0, kMaxLineBytes - lineBytes_);
  if (!Decode(within)) return;
  lineBytes_ += within.size();
  bytes.remove_prefix(within.size());
  if (bytes.empty()) return;
  // Past the limit only the CR of the line's CR LF may come.
  if (bytes == "\r") {
    crPastLimit_ = true;
    return;
  }
  Refuse(reasons::LineTooLong(lineNumber_, kMaxLineBytes));
}

// Decodes the next bytes of the kept line onto its text. False when the line is refused.
bool SheetFileParser::Decode(std::string_view bytes) {
  if (bytes.empty()) return true;
  const std::size_t before = text_.size();
  // The text never needs more room than the line limit; growing it by doubling past that would
  // cost twice the memory of the longest line.
  const std::size_t need = before + bytes.size() + 16;
  if (text_.capacity() < need)
    text_.reserve(std::min(std::max(need, 2 * text_.capacity()), kMaxLineBytes + 16));

  std::optional<std::size_t> taken = 0;
  if (hasCarry_) {
    // A double-byte character split between two pieces.
    const char pair[2] = {carry_, bytes.front()};
    hasCarry_ = false;
    taken = cp932::DecodeInto(std::string_view(pair, 2), text_);
    if (taken && *taken != 2) {
      // Not a character: the line is damaged where the carried byte stands.
      Refuse(reasons::NotCodePage932(lineNumber_));
      return false;
    }
    if (taken) {
      bytes.remove_prefix(1);
      taken = cp932::DecodeInto(bytes, text_);
    }
  } else {
    taken = cp932::DecodeInto(bytes, text_);
  }
  if (!taken) {
    Refuse(reasons::NoCodePage932Converter(), ReadStatus::Unreadable);
    return false;
  }
  // No text of the sheet can hold a CR: it could never be saved again. One at the very end may
  // still be the CR of the line's CR LF. A value line is only read for its leading number, so a
  // CR there just ends the number.
  if (use_ == LineUse::Text && text_.size() > 1 &&
      text_.find(u'\r', before == 0 ? 0 : before - 1) < text_.size() - 1) {
    Refuse(reasons::LoneCarriageReturn(lineNumber_));
    return false;
  }
  if (*taken + 1 == bytes.size()) {
    // Perhaps the first byte of a character whose second byte is in the next piece.
    carry_ = bytes.back();
    hasCarry_ = true;
  } else if (*taken != bytes.size()) {
    Refuse(reasons::NotCodePage932(lineNumber_));
    return false;
  }
  return true;
}

void SheetFileParser::EndLine(bool byLineFeed) {
  inLine_ = false;
  if (use_ == LineUse::Signature) {
    if (!signatureChecked_) {
      if (byLineFeed && !lineOne_.empty() && lineOne_.back() == '\r') lineOne_.pop_back();
      CheckSignature();
    }
    return;
  }
  if (use_ == LineUse::Ignored) return;

  if (hasCarry_) return Refuse(reasons::NotCodePage932(lineNumber_));
  if (crPastLimit_ && !byLineFeed) return Refuse(reasons::LineTooLong(lineNumber_, kMaxLineBytes));
  if (byLineFeed && !crPastLimit_ && !text_.empty() && text_.back() == u'\r') text_.pop_back();
  if (use_ == LineUse::Text && !text_.empty() && text_.back() == u'\r')
    return Refuse(reasons::LoneCarriageReturn(lineNumber_));
  if (use_ == LineUse::Text) std::replace(text_.begin(), text_.end(), u'\\', kYenSign);
  PlaceLine();
}

// Puts the text of the kept line where the sheet takes it, in a string of its own size.
void SheetFileParser::PlaceLine() {
  SheetFileContent& content = content_;
  switch (lineNumber_) {
    case 2:
      content.geometry.top = text_;
      return;
    case 3:
      content.geometry.left = text_;
      return;
    case 4:
      content.geometry.height = text_;
      return;
    case 5:
      content.geometry.width = text_;
      return;
    case 6:
      content.sheetMemo = text_;
      return;
    default:
      break;
  }
  RowRecord& row = content.rows.back();
  const RowLine& line =
      kRowLines[static_cast<std::size_t>((lineNumber_ - kFirstRowLine) % kLinesPerRow)];
  if (line.field) {
    row.Set(line.field->field, text_);  // a number by ValueParse
  } else {
    row.reserved[static_cast<std::size_t>(line.reserved)] = text_;
  }
}

void SheetFileParser::CheckSignature() {
  signatureChecked_ = true;
  std::size_t failedAt = 0;
  auto text = cp932::Decode(lineOne_, &failedAt);
  if (!text) text = cp932::Decode(std::string_view(lineOne_).substr(0, failedAt));
  if (!text && !cp932::Available()) {
    // Without a converter nothing can be read; the file is not to blame.
    signatureOk_ = true;
    lineOne_.clear();
    Refuse(reasons::NoCodePage932Converter(), ReadStatus::Unreadable);
    return;
  }
  signatureOk_ = text && text->starts_with(texts::kSignature);
  if (!signatureOk_) done_ = true;
  lineOne_.clear();
}

ReadResult SheetFileParser::Finish() {
  if (inLine_ && !done_) EndLine(false);
  if (!signatureChecked_) CheckSignature();
  if (!signatureOk_)
    return Refused(ReadStatus::NotASheetFile, std::u16string(texts::kNotASheetFile));
  if (!fault_.empty()) return Refused(faultStatus_, std::move(fault_));
  const int lines = lineNumber_;
  const int rowLines = std::max(lines - kHeadLines, 0);
  if (lines < kHeadLines) return Refused(ReadStatus::Damaged, reasons::EndsInHead(lines + 1));
  if (rowLines % kLinesPerRow != 0)
    return Refused(ReadStatus::Damaged, reasons::EndsInRow(rowLines / kLinesPerRow + 1, lines + 1));
  ReadResult result;
  result.content = std::move(content_);
  return result;
}

ReadResult ParseSheetFile(std::string_view bytes) {
  SheetFileParser parser;
  parser.Feed(bytes);
  return parser.Finish();
}

}  // namespace zabuki

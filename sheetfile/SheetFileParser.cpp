#include "SheetFileParser.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "CodePage.h"
#include "NumberRules.h"
#include "SheetFileReasons.h"
#include "Texts.h"

namespace zabuki {
namespace {

// The signature is 8 characters of two bytes each in code page 932; line 1 is never needed
// beyond them.
constexpr std::size_t kSignatureBytes = 16;

constexpr int kFirstRowLine = SheetFileParser::kHeadLines + 1;
constexpr int kFirstLineOfExtraRow =
    kFirstRowLine + SheetFileParser::kLinesPerRow * SheetFileParser::kMaxRows;

// Puts the text of a kept line where the sheet takes it.
void Place(SheetFileContent& content, int lineNumber, std::u16string line) {
  switch (lineNumber) {
    case 2: content.geometry.top = std::move(line); return;
    case 3: content.geometry.left = std::move(line); return;
    case 4: content.geometry.height = std::move(line); return;
    case 5: content.geometry.width = std::move(line); return;
    case 6: content.sheetMemo = std::move(line); return;
    default: break;
  }
  const int offset = lineNumber - kFirstRowLine;
  RowRecord& row = content.rows[static_cast<std::size_t>(offset / SheetFileParser::kLinesPerRow)];
  switch (const int field = offset % SheetFileParser::kLinesPerRow) {
    case 0: row.memo1 = std::move(line); break;
    case 1: row.memo2 = std::move(line); break;
    case 2: row.value = ValueParse(line); break;
    default: row.reserved[static_cast<std::size_t>(field - 3)] = std::move(line); break;
  }
}

ReadResult Refused(ReadStatus status, std::u16string reason) {
  ReadResult result;
  result.status = status;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

SheetFileParser::LineUse SheetFileParser::useOf(int lineNumber) {
  if (lineNumber == 1) return LineUse::Signature;
  if (lineNumber <= 6) return LineUse::Text;  // geometry and sheet memo
  if (lineNumber <= kHeadLines) return LineUse::Ignored;
  return (lineNumber - kFirstRowLine) % kLinesPerRow == 2 ? LineUse::Value : LineUse::Text;
}

bool SheetFileParser::feed(std::string_view bytes) {
  while (!done_ && !bytes.empty()) {
    if (!inLine_) {
      startLine();
      if (done_) break;
    }
    const auto lf = bytes.find('\n');
    takeLineBytes(bytes.substr(0, lf));
    if (lf == std::string_view::npos) break;
    endLine(true);
    bytes.remove_prefix(lf + 1);
  }
  return !done_;
}

void SheetFileParser::startLine() {
  ++lineNumber_;
  inLine_ = true;
  if (lineNumber_ >= kFirstLineOfExtraRow) {
    // The end of the file is tested before each row, so one byte here already makes a 302nd row.
    tooManyRows_ = true;
    done_ = true;
    return;
  }
  use_ = useOf(lineNumber_);
  if (use_ == LineUse::Text || use_ == LineUse::Value)
    keptLines_.push_back({lineNumber_, kept_.size(), use_});
}

void SheetFileParser::takeLineBytes(std::string_view bytes) {
  switch (use_) {
    case LineUse::Signature:
      if (!signatureChecked_) {
        lineOne_.append(bytes.substr(0, kSignatureBytes - lineOne_.size()));
        if (lineOne_.size() == kSignatureBytes) checkSignature();
      }
      break;
    case LineUse::Text:
    case LineUse::Value:
      kept_.append(bytes);
      break;
    case LineUse::Ignored:
      break;
  }
}

void SheetFileParser::endLine(bool byLineFeed) {
  inLine_ = false;
  if (use_ == LineUse::Signature) {
    if (!signatureChecked_) {
      if (byLineFeed && !lineOne_.empty() && lineOne_.back() == '\r') lineOne_.pop_back();
      checkSignature();
    }
    return;
  }
  if (use_ == LineUse::Ignored) return;

  const std::size_t start = keptLines_.back().start;
  if (byLineFeed && kept_.size() > start && kept_.back() == '\r') kept_.pop_back();
  // No text of the sheet can hold a CR: it could never be saved again. A value line is only
  // read for its leading number, so a CR there just ends the number.
  if (use_ == LineUse::Text && firstLoneCrLine_ == 0 &&
      kept_.find('\r', start) != std::string::npos)
    firstLoneCrLine_ = lineNumber_;
  // LF never occurs inside a code page 932 character, so it separates the kept lines safely.
  kept_.push_back('\n');
}

void SheetFileParser::checkSignature() {
  signatureChecked_ = true;
  std::size_t failedAt = 0;
  auto text = cp932::Decode(lineOne_, &failedAt);
  if (!text) text = cp932::Decode(std::string_view(lineOne_).substr(0, failedAt));
  signatureOk_ = text && text->starts_with(texts::kSignature);
  if (!signatureOk_) done_ = true;
  lineOne_.clear();
}

ReadResult SheetFileParser::finish() {
  if (inLine_ && !done_) endLine(false);
  if (!signatureChecked_) checkSignature();
  if (!signatureOk_)
    return Refused(ReadStatus::NotASheetFile, std::u16string(texts::kNotASheetFile));

  // Each kept line is decoded on its own, straight into its place, so a very long line is held
  // once as bytes and once as text, never more. The first line that does not decode is the
  // fault; kept lines all come before the line where the file ends early or a 302nd row starts.
  const int lines = lineNumber_;
  const int rowLines = std::max(lines - kHeadLines, 0);
  ReadResult result;
  SheetFileContent& content = result.content;
  content.rows.resize(
      static_cast<std::size_t>(std::min((rowLines + kLinesPerRow - 1) / kLinesPerRow, kMaxRows)));
  int badBytesLine = 0;
  for (std::size_t i = 0; i < keptLines_.size() && badBytesLine == 0; ++i) {
    const KeptLine& kept = keptLines_[i];
    const std::size_t end = i + 1 < keptLines_.size() ? keptLines_[i + 1].start : kept_.size();
    auto line = cp932::Decode(std::string_view(kept_).substr(kept.start, end - kept.start - 1));
    if (!line) {
      badBytesLine = kept.number;
      break;
    }
    Place(content, kept.number, std::move(*line));
  }
  kept_.clear();
  kept_.shrink_to_fit();
  keptLines_.clear();
  // The earliest fault of the file is the one reported.
  if (badBytesLine != 0 && (firstLoneCrLine_ == 0 || badBytesLine < firstLoneCrLine_))
    return Refused(ReadStatus::Damaged, reasons::NotCodePage932(badBytesLine));
  if (firstLoneCrLine_ != 0)
    return Refused(ReadStatus::Damaged, reasons::LoneCarriageReturn(firstLoneCrLine_));
  if (tooManyRows_) return Refused(ReadStatus::Damaged, reasons::TooManyRows(kFirstLineOfExtraRow));
  if (lines < kHeadLines) return Refused(ReadStatus::Damaged, reasons::EndsInHead(lines + 1));
  if (rowLines % kLinesPerRow != 0)
    return Refused(ReadStatus::Damaged, reasons::EndsInRow(rowLines / kLinesPerRow + 1, lines + 1));
  return result;
}

ReadResult ParseSheetFile(std::string_view bytes) {
  SheetFileParser parser;
  parser.feed(bytes);
  return parser.finish();
}

}  // namespace zabuki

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

  std::size_t failedAt = 0;
  auto decoded = cp932::Decode(kept_, &failedAt);
  int badBytesLine = 0;
  if (!decoded) {
    auto after =
        std::upper_bound(keptLines_.begin(), keptLines_.end(), failedAt,
                         [](std::size_t at, const KeptLine& line) { return at < line.start; });
    badBytesLine = after == keptLines_.begin() ? lineNumber_ : std::prev(after)->number;
  }
  // The earliest fault of the file is the one reported; kept lines all come before the line
  // where the file ends early or a 302nd row starts.
  if (badBytesLine != 0 && (firstLoneCrLine_ == 0 || badBytesLine < firstLoneCrLine_))
    return Refused(ReadStatus::Damaged, reasons::NotCodePage932(badBytesLine));
  if (firstLoneCrLine_ != 0)
    return Refused(ReadStatus::Damaged, reasons::LoneCarriageReturn(firstLoneCrLine_));
  if (tooManyRows_) return Refused(ReadStatus::Damaged, reasons::TooManyRows(kFirstLineOfExtraRow));
  const int lines = lineNumber_;
  if (lines < kHeadLines) return Refused(ReadStatus::Damaged, reasons::EndsInHead(lines + 1));
  const int rowLines = lines - kHeadLines;
  if (rowLines % kLinesPerRow != 0)
    return Refused(ReadStatus::Damaged, reasons::EndsInRow(rowLines / kLinesPerRow + 1, lines + 1));

  ReadResult result;
  SheetFileContent& content = result.content;
  content.rows.resize(static_cast<std::size_t>(rowLines / kLinesPerRow));
  std::u16string_view rest = *decoded;
  for (const KeptLine& kept : keptLines_) {
    const auto lf = rest.find(u'\n');
    std::u16string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::u16string_view::npos ? rest.size() : lf + 1);
    switch (kept.number) {
      case 2:
        content.geometry.top = line;
        continue;
      case 3:
        content.geometry.left = line;
        continue;
      case 4:
        content.geometry.height = line;
        continue;
      case 5:
        content.geometry.width = line;
        continue;
      case 6:
        content.sheetMemo = line;
        continue;
      default:
        break;
    }
    const int offset = kept.number - kFirstRowLine;
    RowRecord& row = content.rows[static_cast<std::size_t>(offset / kLinesPerRow)];
    switch (const int field = offset % kLinesPerRow) {
      case 0:
        row.memo1 = line;
        break;
      case 1:
        row.memo2 = line;
        break;
      case 2:
        row.value = ValueParse(line);
        break;
      default:
        row.reserved[static_cast<std::size_t>(field - 3)] = line;
        break;
    }
  }
  kept_.clear();
  keptLines_.clear();
  return result;
}

ReadResult ParseSheetFile(std::string_view bytes) {
  SheetFileParser parser;
  parser.feed(bytes);
  return parser.finish();
}

}  // namespace zabuki

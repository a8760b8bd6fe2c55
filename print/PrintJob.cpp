// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/PrintJob.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "core/NumberRules.h"
#include "core/Texts.h"
#include "core/Utf.h"

namespace zabuki {

namespace {

constexpr int kLeftRule = 10;
constexpr int kHeaderLines = 4;  // title, gap, sheet memo, gap; the top rule lies at line 4
constexpr int kFooterLines = 5;  // lines of the paper that never hold a row
constexpr int kFirstRowLine = kHeaderLines;
constexpr auto kColumns = FieldsBy(&FieldDef::printColumn);  // left to right
// No sheet holds more rows than this many lines, so larger pages behave alike; the clamp keeps
// the conversion to int defined for absurd paper heights.
constexpr double kLineLimit = 1'000'000;

// One run of the job. Every device call goes through Call(), which lets nothing more reach the
// device once it has reported a failure; the loop then stops at its next step.
class JobRun {
public:
  JobRun(PrinterDevice& device, const RowTable& rows, std::u16string_view title,
         std::u16string_view memo)
      : device_(device),
        rows_(rows),
        title_(title),
        memo_(memo),
        total_(SheetTotal(rows)),
        average_(SheetAverage(rows)) {}

  PrintResult Run() {
    failure_ = device_.Failure();
    if (HasFailed()) return Failed();

    Call(&PrinterDevice::SetFontName, kPrintFontName);
    Call(&PrinterDevice::SetFontSize, kPrintFontSize);
    Call(&PrinterDevice::SetScaleMode, kCharacterCellScale);
    layout_.cellWidth = Call(&PrinterDevice::TextWidth, u"A");
    layout_.lineHeight = Call(&PrinterDevice::TextHeight, u"A");
    const double paperHeight = Call(&PrinterDevice::Height);
    if (HasFailed()) return Failed();

    const double lines = paperHeight / (layout_.lineHeight * kTwipsPerVerticalUnit);
    if (!(layout_.cellWidth > 0) || !std::isfinite(layout_.cellWidth) ||
        !(layout_.lineHeight > 0) || !std::isfinite(lines)) {
      return {PrintOutcome::DeviceFailed, std::u16string(kPrinterCannotMeasure), 0};
    }
    layout_.linesPerPage =
        static_cast<int>(std::clamp(std::floor(lines), -kLineLimit, kLineLimit)) - kFooterLines;
    // Such a paper would get page headers and never a row.
    if (layout_.linesPerPage < kFirstRowLine + 1) {
      return {PrintOutcome::PaperTooShort, std::u16string(kPaperTooShort), 0};
    }
    MeasureColumns();

    layout_.pageNumber = 0;
    layout_.nextLine = layout_.linesPerPage + 1;  // the first row begins with a page header
    for (int k = 1; k <= rows_.Count();) {
      if (layout_.nextLine > layout_.linesPerPage) {
        PageHeader();
        layout_.nextLine = kFirstRowLine;
      } else if (layout_.nextLine + 1 > layout_.linesPerPage) {
        Call(&PrinterDevice::NewPage);
        ++layout_.nextLine;
      } else {
        Row(k);
        ++layout_.nextLine;
        ++k;
      }
      if (HasFailed()) return Failed();
    }
    Call(&PrinterDevice::EndDoc);
    if (HasFailed()) return Failed();
    return {PrintOutcome::Printed, {}, layout_.pageNumber};
  }

private:
  bool HasFailed() const { return !failure_.empty(); }
  PrintResult Failed() const { return {PrintOutcome::DeviceFailed, failure_, layout_.pageNumber}; }

  template <typename R, typename... Params, typename... Args>
  R Call(R (PrinterDevice::*operation)(Params...), Args&&... args) {
    if constexpr (std::is_void_v<R>) {
      if (HasFailed()) return;
      (device_.*operation)(std::forward<Args>(args)...);
      failure_ = device_.Failure();
    } else {
      if (HasFailed()) return R{};
      R result = (device_.*operation)(std::forward<Args>(args)...);
      failure_ = device_.Failure();
      return result;
    }
  }

  void MeasureColumns() {
    layout_.widths.fill(0);
    std::u16string number;
    for (int k = 1; k <= rows_.Count(); ++k) {
      const RowRecord& row = rows_.Slot(k);
      for (std::size_t c = 0; c < kColumns.size(); ++c) {
        const int width = AnsiWidth(row.Shown(kColumns[c]->field, number));
        layout_.widths[c] = std::max(layout_.widths[c], width);
      }
    }
  }

  // The rule left of column c; c = the column count gives the right border. Each column is its
  // widest text and one empty cell on either side wide.
  int RuleBefore(std::size_t c) const {
    int x = kLeftRule;
    for (std::size_t i = 0; i < c; ++i) x += layout_.widths[i] + 2;
    return x;
  }
  int RightRule() const { return RuleBefore(kColumns.size()); }

  void Text(int x, int y, std::u16string_view text) {
    Call(&PrinterDevice::SetCurrentX, x * layout_.cellWidth);
    Call(&PrinterDevice::SetCurrentY, y * layout_.lineHeight);
    Call(&PrinterDevice::Print, text);
  }

  void Rule(int x1, int y1, int x2, int y2) {
    Call(&PrinterDevice::Line, x1 * layout_.cellWidth, y1 * layout_.lineHeight,
         x2 * layout_.cellWidth, y2 * layout_.lineHeight);
  }

  void PageHeader() {
    ++layout_.pageNumber;
    Call(&PrinterDevice::SetFontBold, true);
    Text(kLeftRule, 0, PageTitleLine(title_, layout_.pageNumber, total_, average_));
    Text(kLeftRule, 2, memo_);
    Rule(kLeftRule, kHeaderLines, RightRule(), kHeaderLines);
    Call(&PrinterDevice::SetFontBold, false);
  }

  void Row(int k) {
    const RowRecord& row = rows_.Slot(k);
    const int line = layout_.nextLine;
    std::u16string number;
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      const std::u16string_view text = row.Shown(kColumns[c]->field, number);
      // A number stands right-aligned in its column.
      if (kColumns[c]->IsNumber()) {
        Text(RuleBefore(c) + 1, line, RightAlignText(text, layout_.widths[c]));
      } else {
        Text(RuleBefore(c) + 1, line, text);
      }
    }
    Rule(kLeftRule, line + 1, RightRule(), line + 1);
    for (std::size_t c = 0; c <= kColumns.size(); ++c)
      Rule(RuleBefore(c), line, RuleBefore(c), line + 1);
  }

  PrinterDevice& device_;
  const RowTable& rows_;
  std::u16string_view title_;
  std::u16string_view memo_;
  double total_;
  double average_;
  PrintLayout layout_;
  std::u16string failure_;
};

}  // namespace

std::u16string PageTitleLine(std::u16string_view documentTitle, int pageNumber, double total,
                             double average) {
  std::u16string line(documentTitle.empty() ? texts::kUntitled : documentTitle);
  line += u" (";
  line += Decimal(pageNumber);
  line += u"ﾍﾟｰｼﾞ)  合計=";
  line += NumberText(total);
  line += u"  平均=";
  line += NumberText(average);
  return line;
}

PrintResult RunPrintJob(PrinterDevice& device, const RowTable& rows,
                        std::u16string_view documentTitle, std::u16string_view sheetMemo) {
  // Refused before the device is touched at all.
  if (rows.Count() == 0) {
    return {PrintOutcome::NothingToPrint, std::u16string(kNothingToPrint), 0};
  }
  return JobRun(device, rows, documentTitle, sheetMemo).Run();
}

}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The printed sheet: a ruled table of the row fields (memo 1, memo 2 and number) under a page
// header on every page.

#include <array>
#include <string>
#include <string_view>

#include "core/RowTable.h"
#include "print/PrinterDevice.h"

namespace zabuki {

inline constexpr std::u16string_view kPrintFontName = u"ＭＳ 明朝";
inline constexpr double kPrintFontSize = 11;
inline constexpr std::u16string_view kNothingToPrint = u"印刷するデータがありません";
inline constexpr std::u16string_view kPrintDone = u"印刷を終了しました。";
inline constexpr std::u16string_view kPaperTooShort =
    u"用紙が短すぎて表を印刷できません。用紙の大きさを確認して下さい。";
inline constexpr std::u16string_view kPrinterCannotMeasure =
    u"プリンターの文字の大きさを測れないので印刷できません。";

// The measures of one job. A position (x, y) counts cells across and lines down: it lies
// x × cellWidth across and y × lineHeight down in the device's scale.
struct PrintLayout {
  double cellWidth = 0;   // the width of "A" in the device's scale
  double lineHeight = 0;  // the height of "A" in the same scale
  int linesPerPage = 0;
  // Each print column's width in cells, left to right (memo 1, memo 2 and the number: the r, s
  // and v of the layout): the widest AnsiWidth of the texts it holds.
  std::array<int, kRowFields.size()> widths{};
  int pageNumber = 0;
  int nextLine = 0;  // the line the next row is printed at
};

// The page title line: "title (1ﾍﾟｰｼﾞ)  合計=…  平均=…".
std::u16string PageTitleLine(std::u16string_view documentTitle, int pageNumber, double total,
                             double average);

enum class PrintOutcome { Printed, NothingToPrint, PaperTooShort, DeviceFailed };

struct PrintResult {
  PrintOutcome outcome = PrintOutcome::Printed;
  std::u16string reason;  // the message for anything but Printed
  int pages = 0;
};

// Runs the whole job on the device. An empty sheet is refused before the device is touched;
// a paper that holds no row (N < 5) is refused after measuring and before any output.
PrintResult RunPrintJob(PrinterDevice& device, const RowTable& rows,
                        std::u16string_view documentTitle, std::u16string_view sheetMemo);

}  // namespace zabuki

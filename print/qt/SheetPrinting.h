// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The two ways the window prints a sheet: on the system's default printer, or into a PDF file.

#include <QString>

#include <string_view>

class QIODevice;
class QPageLayout;

#include "core/RowTable.h"
#include "print/PrintJob.h"

namespace zabuki {

inline constexpr std::u16string_view kNoPrinter = u"プリンターがインストールされていません。";
// Followed by a line on how to choose one (ChooseDefaultPrinterHint).
inline constexpr std::u16string_view kNoDefaultPrinter =
    u"プリンターはありますが、通常使うプリンターが決まっていません。";
inline constexpr std::u16string_view kPrintServiceSilent =
    u"印刷サービスが応答しません。印刷サービスが動いているか確かめて下さい。";
// "%1" the name the user's or the system's settings give as the default printer. Followed by a
// line on how to choose one (ChooseDefaultPrinterHint).
inline constexpr std::u16string_view kDefaultPrinterGone =
    u"通常使うプリンターに決めてある「%1」が見つかりません。";
// The print service stopped answering after it had taken part of the job.
inline constexpr std::u16string_view kPrintServiceStopped =
    u"印刷サービスが途中で応答しなくなったので、印刷を取りやめました。"
    u"印刷サービスが動いているか確かめて下さい。";
// "%1" the printer, "%2" what the print service said.
inline constexpr std::u16string_view kJobRefused =
    u"プリンター「%1」が印刷を受け付けませんでした。（%2）";
// A line of the closing message, "%1" the printer's name.
inline constexpr std::u16string_view kQueuePaused =
    u"プリンター「%1」は一時停止中です。印刷は、再開されるまでキューで待ちます。";

struct DefaultPrinterResult {
  // Nothing was printed although the sheet has rows: there is no printer to print on (none is
  // installed, none is the default printer, the print service does not answer), the printer
  // refused or failed the job, or its paper holds no row. job carries the reason, and the window
  // can offer to save the printout as a PDF file instead.
  bool offerPdf = false;
  PrintResult job;
  // For a printed job: a line that adds what the print service said of the queue (paused),
  // or empty.
  std::u16string queueNote;
};

// Runs the print job on the default printer, on that printer's own paper size, orientation and
// resolution, with the user's own settings for it. Where the print service is CUPS
// (DefaultPrinterPosix.cpp), the pages go to it as a PDF document over a connection of the
// program's own, and the whole exchange ends within kPrintServiceLimit; elsewhere through Qt's
// print support. An empty sheet is refused before any printer is asked for.
DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo);

// The same through Qt's print support (SheetPrinting.cpp), where the system's printing answers
// Qt's calls itself (Windows, a build without libcups); the print service is asked first, within
// kPrintServiceLimit.
DefaultPrinterResult PrintThroughQtPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo);

// The name of the job in the print queue, and the title of a PDF file: the document title, or
// "無題" when there is none.
QString DocumentName(std::u16string_view documentTitle);

// Runs the print job into a PDF file on A4, whatever the locale; needs Qt Gui only
// (PdfPrinting.cpp), not Qt's print support. The file is written whole or not at all: a job that is
// refused or fails leaves whatever stood at the path untouched.
PrintResult PrintToPdfFile(const QString& path, const RowTable& rows,
                           std::u16string_view documentTitle, std::u16string_view sheetMemo);

// Runs the print job into a PDF document on an open device, on the given page (its margins the
// border the printer cannot print on) at the given resolution (PdfPrinting.cpp).
PrintResult PrintToPdf(QIODevice& output, const QPageLayout& page, int dpi, const RowTable& rows,
                       std::u16string_view documentTitle, std::u16string_view sheetMemo);

}  // namespace zabuki

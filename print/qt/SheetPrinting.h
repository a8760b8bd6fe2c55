// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The two ways the window prints a sheet: on the system's default printer, or into a PDF file.

#include <QString>

#include <string_view>

#include "core/RowTable.h"
#include "print/PrintJob.h"

namespace zabuki {

inline constexpr std::u16string_view kNoPrinter = u"プリンターがインストールされていません。";
// Followed by a line on how to choose one (ChooseDefaultPrinterHint).
inline constexpr std::u16string_view kNoDefaultPrinter =
    u"プリンターはありますが、通常使うプリンターが決まっていません。";
inline constexpr std::u16string_view kPrintServiceSilent =
    u"印刷サービスが応答しません。印刷サービスが動いているか確かめて下さい。";
// A line of the closing message, "%1" the printer's name.
inline constexpr std::u16string_view kQueuePaused =
    u"プリンター「%1」は一時停止中です。印刷は、再開されるまでキューで待ちます。";

struct DefaultPrinterResult {
  // There is no printer to print on: none is installed, none is the default printer, or the
  // print service does not answer. Nothing was printed, job carries the reason, and the window
  // can offer to save the printout as a PDF file instead.
  bool noPrinter = false;
  PrintResult job;
  // For a printed job: a line that adds what the print service said of the queue (paused),
  // or empty.
  std::u16string queueNote;
};

// Runs the print job on the default printer, on that printer's own paper size, orientation and
// resolution (needs Qt's print support); the print service is asked first, within
// kPrintServiceLimit. An empty sheet is refused before any printer is asked for.
DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo);

// The name of the job in the print queue, and the title of a PDF file: the document title, or
// "無題" when there is none.
QString DocumentName(std::u16string_view documentTitle);

// Runs the print job into a PDF file on A4, whatever the locale; needs Qt Gui only
// (PdfPrinting.cpp), not Qt's print support. The file is written whole or not at all: a job that is
// refused or fails leaves whatever stood at the path untouched.
PrintResult PrintToPdfFile(const QString& path, const RowTable& rows,
                           std::u16string_view documentTitle, std::u16string_view sheetMemo);

}  // namespace zabuki

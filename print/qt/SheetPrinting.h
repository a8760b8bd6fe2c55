#pragma once
// The two ways the window prints a sheet: on the system's default printer, or into a PDF file.

#include <QString>

#include <string_view>

#include "PrintJob.h"
#include "RowTable.h"

namespace zabuki {

inline constexpr std::u16string_view kNoPrinter = u"プリンターがインストールされていません。";

struct DefaultPrinterResult {
  // No printer is installed: nothing was printed, and job carries kNoPrinter as its reason, so
  // the window can offer to save the printout as a PDF file instead.
  bool noPrinter = false;
  PrintResult job;
};

// Runs the print job on the default printer at its own paper size. An empty sheet is refused by
// the job before any printer is asked for.
DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo);

// Runs the print job into a PDF file on A4. The file is written whole or not at all: a job that
// is refused or fails leaves whatever stood at the path untouched.
PrintResult PrintToPdfFile(const QString& path, const RowTable& rows,
                           std::u16string_view documentTitle, std::u16string_view sheetMemo);

}  // namespace zabuki

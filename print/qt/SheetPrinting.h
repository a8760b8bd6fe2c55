#pragma once
// The two ways the window prints a sheet: on the system's default printer, or into a PDF file.

#include <QString>

#include <string_view>

#include "core/RowTable.h"
#include "print/PrintJob.h"

namespace zabuki {

inline constexpr std::u16string_view kNoPrinter = u"プリンターがインストールされていません。";

struct DefaultPrinterResult {
  // No printer is installed: nothing was printed, and job carries kNoPrinter as its reason, so
  // the window can offer to save the printout as a PDF file instead.
  bool noPrinter = false;
  PrintResult job;
};

// Runs the print job on the default printer at its own paper size (needs Qt's print support).
// An empty sheet is refused by the job before any printer is asked for.
DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo);

// The name of the job in the print queue, and the title of a PDF file: the document title, or
// "無題" when there is none.
QString DocumentName(std::u16string_view documentTitle);

// Runs the print job into a PDF file on A4; needs Qt Gui only (PdfPrinting.cpp), not Qt's print
// support. The file is written whole or not at all: a job that
// is refused or fails leaves whatever stood at the path untouched.
PrintResult PrintToPdfFile(const QString& path, const RowTable& rows,
                           std::u16string_view documentTitle, std::u16string_view sheetMemo);

}  // namespace zabuki

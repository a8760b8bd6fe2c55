// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/SheetPrinting.h"

namespace zabuki {

// The Windows spooler runs as part of the system and answers Qt's printer calls itself.
DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo) {
  return PrintThroughQtPrinter(rows, documentTitle, sheetMemo);
}

}  // namespace zabuki

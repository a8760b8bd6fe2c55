#include "print/qt/SheetPrinting.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "print/qt/QtSystemPrinterDevice.h"
#include "print/qt/QtText.h"

namespace zabuki {

DefaultPrinterResult PrintOnDefaultPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo) {
  const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
  QPrinter printer(printerInfo, QPrinter::HighResolution);
  printer.setDocName(DocumentName(documentTitle));
  QtSystemPrinterDevice device(printer);
  if (printerInfo.isNull()) device.Fail(Q(kNoPrinter));

  DefaultPrinterResult result;
  result.job = RunPrintJob(device, rows, documentTitle, sheetMemo);
  result.noPrinter = printerInfo.isNull() && result.job.outcome == PrintOutcome::DeviceFailed;
  return result;
}

}  // namespace zabuki

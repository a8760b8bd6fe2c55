// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/SheetPrinting.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

#include "core/qt/QtText.h"
#include "print/qt/PrintService.h"
#include "print/qt/QtSystemPrinterDevice.h"

namespace zabuki {

namespace {

DefaultPrinterResult NoPrinterToPrintOn(const QString& reason) {
  return {true, {PrintOutcome::DeviceFailed, U16(reason), 0}, {}};
}

// The queue the service told of by the name Qt gives the printer ("queue" or "queue/instance").
const PrintQueue* QueueOf(const PrintServiceAnswer& service, const QString& printerName) {
  const QString queue = printerName.section(u'/', 0, 0);
  const auto found = std::find_if(service.queues.begin(), service.queues.end(),
                                  [&](const PrintQueue& q) { return q.name == queue; });
  return found == service.queues.end() ? nullptr : &*found;
}

}  // namespace

DefaultPrinterResult PrintThroughQtPrinter(const RowTable& rows, std::u16string_view documentTitle,
                                           std::u16string_view sheetMemo) {
  if (rows.Count() == 0) {
    return {false, {PrintOutcome::NothingToPrint, std::u16string(kNothingToPrint), 0}, {}};
  }
  // Every printer call of Qt waits on the print service without a limit of its own: it is only
  // made once the service has answered within one.
  const PrintServiceAnswer service = AskPrintService(kPrintServiceLimit);
  if (service.state == PrintServiceAnswer::State::Silent) {
    return NoPrinterToPrintOn(Q(kPrintServiceSilent));
  }
  const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
  if (printerInfo.isNull()) {
    const bool printers = service.state == PrintServiceAnswer::State::Answered
                              ? !service.queues.empty()
                              : !QPrinterInfo::availablePrinterNames().isEmpty();
    if (!printers) return NoPrinterToPrintOn(Q(kNoPrinter));
    return NoPrinterToPrintOn(Q(kNoDefaultPrinter) + u'\r' + Q(ChooseDefaultPrinterHint()));
  }

  // A printer made from its info starts on A4 in portrait: it gets the paper, orientation and
  // resolution its queue holds by default, so that the pages break where that paper ends.
  const PrintQueue* queue = QueueOf(service, printerInfo.printerName());
  QPrinter printer(printerInfo, QPrinter::HighResolution);
  if (queue != nullptr && queue->dpiX > 0)
    printer.setResolution(std::max(queue->dpiX, queue->dpiY));
  const QPageSize paper = printerInfo.defaultPageSize();
  if (paper.isValid()) printer.setPageSize(paper);
  printer.setPageOrientation(queue != nullptr && queue->landscape ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
  printer.setDocName(DocumentName(documentTitle));
  QtSystemPrinterDevice device(printer);

  DefaultPrinterResult result;
  result.job = RunPrintJob(device, rows, documentTitle, sheetMemo);
  result.offerPdf = result.job.outcome != PrintOutcome::Printed;
  if (result.job.outcome == PrintOutcome::Printed && queue != nullptr && queue->paused) {
    result.queueNote = U16(Q(kQueuePaused).arg(printerInfo.printerName()));
  }
  return result;
}

}  // namespace zabuki

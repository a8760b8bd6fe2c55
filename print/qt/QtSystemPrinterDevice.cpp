// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/QtSystemPrinterDevice.h"

#include <QString>
#include <optional>

#include "core/qt/QtText.h"
#include "print/qt/PrintService.h"
#include "print/qt/SheetPrinting.h"

namespace zabuki {

using namespace Qt::Literals::StringLiterals;

QtSystemPrinterDevice::~QtSystemPrinterDevice() {
  // A job that stopped before EndDoc must not reach the printer half done.
  if (JobOpen()) printer_.abort();
}

void QtSystemPrinterDevice::CheckPrinterState() {
  QPrinter* printer = &printer_;
  if (printer->printerState() == QPrinter::Error) {
    Fail(u"プリンター「%1」でエラーが起きました。"_s.arg(printer->printerName()));
  } else if (printer->printerState() == QPrinter::Aborted) {
    Fail(u"プリンター「%1」の印刷が中止されました。"_s.arg(printer->printerName()));
  }
}

void QtSystemPrinterDevice::CheckSpoolerAnswer() {
  QPrinter* printer = &printer_;
  if (printer->outputFormat() != QPrinter::NativeFormat) return;
  if (const std::optional<QString> refusal = JobRefusal()) {
    Fail(Q(kJobRefused).arg(printer->printerName(), *refusal));
  }
}

}  // namespace zabuki

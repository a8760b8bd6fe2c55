// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/QtSystemPrinterDevice.h"

#include <QString>

#ifdef ZABUKI_HAVE_CUPS
#include <cups/cups.h>
#include <dlfcn.h>
#endif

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
#ifdef ZABUKI_HAVE_CUPS
  QPrinter* printer = &printer_;
  if (printer->outputFormat() != QPrinter::NativeFormat) return;
  // Qt hands the finished document to CUPS on this thread and does not read the answer; a
  // queue that refuses the job (not accepting jobs, gone, not allowed) would lose it unseen.
  // libcups is asked only here: Qt's CUPS support has it loaded already when the job went to
  // CUPS, and without it there is no answer to read.
  void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (cups == nullptr) return;
  using LastError = decltype(&cupsLastError);
  using LastErrorString = decltype(&cupsLastErrorString);
  auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
  auto lastErrorString = reinterpret_cast<LastErrorString>(dlsym(cups, "cupsLastErrorString"));
  if (lastError != nullptr && lastErrorString != nullptr &&
      lastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    Fail(u"プリンター「%1」が印刷を受け付けませんでした。（%2）"_s.arg(
        printer->printerName(), QString::fromLocal8Bit(lastErrorString())));
  }
  dlclose(cups);
#endif
}

}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The printer device on the system's printer (QPrinter): it also reads the printer's state and
// the print service's answer, and a job that stops before its end never reaches the printer.
// Kept apart from QtPrinterDevice, so that a program that only writes PDF files does not load
// Qt's print support.

#include <QPrinter>

#include "print/qt/QtPrinterDevice.h"

namespace zabuki {

class QtSystemPrinterDevice : public QtPrinterDevice {
public:
  // The printer must outlive this object.
  explicit QtSystemPrinterDevice(QPrinter& printer) : QtPrinterDevice(printer), printer_(printer) {}
  ~QtSystemPrinterDevice() override;

protected:
  void CheckPrinterState() override;
  void CheckSpoolerAnswer() override;

private:
  QPrinter& printer_;
};

}  // namespace zabuki

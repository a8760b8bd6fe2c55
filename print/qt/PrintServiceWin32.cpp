// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/PrintService.h"

namespace zabuki {

// The Windows spooler runs as part of the system; Qt's printer calls answer for it.
PrintServiceAnswer AskPrintService(std::chrono::milliseconds) { return {}; }

// Not read on Windows: the printer's state is all the device checks there.
std::optional<QString> JobRefusal() { return std::nullopt; }

std::u16string_view ChooseDefaultPrinterHint() {
  return u"Windowsの設定の「プリンターとスキャナー」で、通常使うプリンターを決めて下さい。";
}

}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/commands/PrintCommands.h"

#include <QDir>

#include "core/SheetState.h"
#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "print/PrintJob.h"
#include "print/qt/SheetPrinting.h"
#include "ui/commands/SheetCommands.h"
#include "ui/platform/BusyPointer.h"
#include "ui/platform/Platform.h"

namespace zabuki::ui::print {
namespace {

// pdfPath names the file the printout went to instead of a printer; note is a line on the
// printer's queue.
bool Finish(const WindowParts& parts, QWidget* dialog, const PrintResult& job,
            const QString& pdfPath = {}, const QString& note = {}) {
  if (job.outcome != PrintOutcome::Printed) {
    parts.platform.ShowMessage(dialog, Q(job.reason), Q(kCannotPrintTitle), kStopMessage);
    return false;
  }
  QString done = Q(kPrintDone);
  if (!pdfPath.isEmpty()) done += u'\r' + Q(kSavedAs) + QDir::toNativeSeparators(pdfPath);
  if (!note.isEmpty()) done += u'\r' + note;
  parts.platform.Beep();
  // Passed the style of the warnings, but it only tells that the job is done.
  parts.platform.ShowMessage(dialog, done, Q(texts::kAppTitle), kWarningMessage,
                             MessageKind::Information);
  return true;
}

}  // namespace

QString ProposedPdfName(std::u16string_view documentTitle) {
  QString name = Shown(Q(documentTitle));
  // "sales.123" becomes "sales.pdf". A title of ".123" alone is empty after the cut, which is why
  // the test for an empty name comes second.
  if (name.endsWith(QStringLiteral(".123"))) name.chop(4);
  if (name.isEmpty()) name = Q(texts::kUntitled);
  return name + QStringLiteral(".pdf");
}

bool PrintSheet(const WindowParts& parts, QWidget* dialog) {
  const RowTable& rows = parts.sheet.rows;
  if (rows.Count() == 0) {
    parts.platform.ShowMessage(dialog, Q(kNothingToPrint), Q(texts::kAppTitle), kWarningMessage);
    return false;
  }
  const std::u16string title = U16(Shown(Q(parts.sheet.documentTitle)));
  const std::u16string& memo = parts.sheet.sheetMemo;

  DefaultPrinterResult printed;
  {
    const BusyPointer busy(parts.platform);
    printed = parts.platform.PrintOnDefaultPrinter(rows, title, memo);
  }
  if (!printed.offerPdf) return Finish(parts, dialog, printed.job, {}, Q(printed.queueNote));

  // Why there is no printer to print on, then the offer.
  parts.platform.ShowMessage(dialog, Q(printed.job.reason) + u'\r' + Q(kPdfInstead),
                             Q(texts::kAppTitle), kWarningMessage);
  const QString path = parts.platform.AskSaveFileName(
      dialog, sheet::NameInFolder(ProposedPdfName(title), parts.sheetFolder), FileKind::Pdf,
      parts.sheetFolder);
  if (path.isEmpty()) return false;
  PrintResult pdf;
  {
    const BusyPointer busy(parts.platform);
    pdf = PrintToPdfFile(path, rows, title, memo);
  }
  return Finish(parts, dialog, pdf, path);
}

}  // namespace zabuki::ui::print

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/ui/TestPlatform.h"

namespace zabuki::ui {

// Stands in for the desktop in window tests: messages, file dialogs and started programs are
// appended to public lists that the test reads afterwards. Both file dialogs draw their answers
// from one shared queue, so names must be queued in the order the dialogs will open. Printing runs
// the print job on a device the test supplies, or reports a device failure when there is none.
void TestPlatform::ShowMessage(QWidget*, const QString& text, const QString& title,
                               MessageStyle style, MessageKind kind) {
  messages.push_back({text, title, style, kind});
  // Grows in step with messages, so entry n is the busy depth during message n.
  busyAtMessages.push_back(busyDepth);
}

QString TestPlatform::NextFileName() {
  ++fileDialogs;
  // A dialog with nothing queued still counts, and answers as a cancelled one does.
  if (fileNames_.empty()) return {};
  QString next = fileNames_.front();
  fileNames_.pop_front();
  return next;
}

QString TestPlatform::AskOpenFileName(QWidget*, const QString& folder) {
  openFolders.push_back(folder);
  return NextFileName();
}

QString TestPlatform::AskSaveFileName(QWidget*, const QString& proposedName, FileKind kind,
                                      const QString& folder) {
  proposedNames.push_back(proposedName);
  savedKinds.push_back(kind);
  saveFolders.push_back(folder);
  return NextFileName();
}

QString TestPlatform::FindProgram(const QString& name) {
  return programsOnPath_.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
}

bool TestPlatform::StartProgram(const QString& program, const QStringList& arguments) {
  startedPrograms.emplace_back(program, arguments);
  return true;
}

}  // namespace zabuki::ui

namespace zabuki::ui {

DefaultPrinterResult TestPlatform::PrintOnDefaultPrinter(const RowTable& rows,
                                                         std::u16string_view documentTitle,
                                                         std::u16string_view sheetMemo) {
  ++printJobs;
  // Noted before the null check, so that a try without a printer is recorded too.
  busyAtPrinterTry = busyDepth;
  if (defaultPrinter == nullptr) {
    return {true, {PrintOutcome::DeviceFailed, noPrinterReason, 0}, {}};
  }
  DefaultPrinterResult result{
      false, RunPrintJob(*defaultPrinter, rows, documentTitle, sheetMemo), {}};
  // As on a real printer: a job that printed nothing is offered as a PDF file instead.
  result.offerPdf = result.job.outcome != PrintOutcome::Printed;
  if (result.job.outcome == PrintOutcome::Printed) result.queueNote = queueNote;
  return result;
}

}  // namespace zabuki::ui

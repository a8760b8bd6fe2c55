/*
 * Carries out the Platform calls with Qt: message boxes, file dialogs, cursor, beep, starting
 * programs, printing and leaving the application. The dialogs are built on the stack and run
 * modally, so a call returns only after the user has answered. Both file name questions go through
 * AskFileName and differ in mode, proposed name and file kind. No state is kept between calls.
 */
#include "QtPlatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "QtText.h"
#include "Texts.h"

namespace zabuki::ui {
namespace {

// Blocks until the dialog closes and returns an empty string when the user cancels. Opening
// demands an existing file; saving accepts a new name.
QString AskFileName(QWidget* owner, QFileDialog::AcceptMode mode, const QString& proposedName,
                    FileKind kind) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
  const bool pdf = kind == FileKind::Pdf;
  dialog.setNameFilters({pdf ? QStringLiteral("PDFファイル (*.pdf)")
                             : QStringLiteral("【ざぶきのすけ】のデータ (*.123)"),
                         QStringLiteral("すべてのファイル (*)")});
  // Completes a name typed without a suffix: "uriage" comes back as "uriage.123", or "uriage.pdf"
  // for a PDF.
  dialog.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("123"));
  if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace

void QtPlatform::ShowMessage(QWidget* owner, const QString& text, const QString& title,
                             MessageStyle style) {
  QMessageBox box(owner);
  box.setWindowTitle(title.isEmpty() ? Q(texts::kShortTitle) : title);
  // A lone CR breaks the line as it does on the system the texts were written for.
  QString shown = text;
  // The pair goes first; replacing the lone CR first would turn each CR LF into two line breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  box.setText(shown);
  // File paths and other inserted text must show literally, not be taken for markup.
  box.setTextFormat(Qt::PlainText);
  // Styles other than stop and warning get no icon.
  box.setIcon(style == kStopMessage      ? QMessageBox::Critical
              : style == kWarningMessage ? QMessageBox::Warning
                                         : QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

QString QtPlatform::AskOpenFileName(QWidget* owner) {
  return AskFileName(owner, QFileDialog::AcceptOpen, {}, FileKind::Sheet);
}

QString QtPlatform::AskSaveFileName(QWidget* owner, const QString& proposedName, FileKind kind) {
  return AskFileName(owner, QFileDialog::AcceptSave, proposedName, kind);
}

void QtPlatform::Beep() { QApplication::beep(); }

// Qt keeps override cursors on a stack, so each call with true needs exactly one with false, or
// the wait cursor stays.
void QtPlatform::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtPlatform::OpenDocument(const QUrl& document) { QDesktopServices::openUrl(document); }

QString QtPlatform::FindProgram(const QString& name) {
  return QStandardPaths::findExecutable(name);
}

// The started program outlives this one. The result tells only whether it could be started, not
// how it ended.
bool QtPlatform::StartProgram(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

DefaultPrinterResult QtPlatform::PrintOnDefaultPrinter(const RowTable& rows,
                                                       std::u16string_view documentTitle,
                                                       std::u16string_view sheetMemo) {
  // The qualifier is needed: the bare name would find this member function first, not the free
  // function.
  return zabuki::PrintOnDefaultPrinter(rows, documentTitle, sheetMemo);
}

void QtPlatform::ExitProcess(int code) {
  // Leaves every event loop, modal ones included; main then returns.
  QCoreApplication::exit(code);
}

}  // namespace zabuki::ui

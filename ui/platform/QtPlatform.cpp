// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/platform/QtPlatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "ui/design/ConfirmDialog.h"
#include "ui/place/Twips.h"

namespace zabuki::ui {
namespace {

QString AskFileName(QWidget* owner, QFileDialog::AcceptMode mode, const QString& proposedName,
                    FileKind kind, const QString& folder) {
  // Qt's dialog keeps its history in the user's configuration when it closes; the program keeps
  // nothing there, so the history goes into a folder of its own that goes with the dialog.
  const QTemporaryDir history;
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, history.path());
  }
  QFileDialog dialog(owner);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // The desktop's own dialog (GTK's) shows no caption of ours, never adds the extension and
  // records the name without it in the desktop's recent files: Qt's dialog does all three right.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
  const bool save = mode == QFileDialog::AcceptSave;
  dialog.setWindowTitle(save ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"));
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const bool pdf = kind == FileKind::Pdf;
  dialog.setNameFilters({pdf ? QStringLiteral("PDFファイル (*.pdf)")
                             : QStringLiteral("【ざぶきのすけ】のデータ (*.123)"),
                         QStringLiteral("すべてのファイル (*)")});
  dialog.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("123"));
  if (!proposedName.isEmpty()) dialog.selectFile(proposedName);
  if (dialog.exec() != QDialog::Accepted) return {};
  // The address keeps the bytes of a name that is no UTF-8, as the system's own dialog hands
  // it over; the file list would have replaced them.
  const QList<QUrl> urls = dialog.selectedUrls();
  if (!urls.isEmpty()) {
    if (const QString path = LocalPathOf(urls.front(), QSysInfo::machineHostName());
        !path.isEmpty())
      return path;
  }
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

// A window manager cuts a caption wider than its window, and a short text makes a narrow box:
// the box is made wide enough for its title in the caption's bold face, with room for the
// window icon and the caption buttons.
void WidenForTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont captionFont = box.font();
  captionFont.setBold(true);
  const int captionButtons = 5 * QFontMetrics(captionFont).height();
  const int width = QFontMetrics(captionFont).horizontalAdvance(box.windowTitle()) + captionButtons;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

void QtPlatform::ShowMessage(QWidget* owner, const QString& text, const QString& title,
                             MessageStyle style) {
  QMessageBox box(owner);
  box.setWindowTitle(title.isEmpty() ? Q(texts::kShortTitle) : title);
  // A lone CR breaks the line as it does on the system the texts were written for.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  box.setText(shown);
  box.setTextFormat(Qt::PlainText);
  // Style 8 is no icon value: it is drawn as such a value is, with OK and no icon.
  box.setIcon(style == kStopMessage ? QMessageBox::Critical : QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  WidenForTitle(box);
  box.exec();
}

QString QtPlatform::AskOpenFileName(QWidget* owner, const QString& folder) {
  return AskFileName(owner, QFileDialog::AcceptOpen, {}, FileKind::Sheet, folder);
}

QString QtPlatform::AskSaveFileName(QWidget* owner, const QString& proposedName, FileKind kind,
                                    const QString& folder) {
  return AskFileName(owner, QFileDialog::AcceptSave, proposedName, kind, folder);
}

void QtPlatform::Beep() { QApplication::beep(); }

void QtPlatform::SetBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

bool QtPlatform::OpenDocument(const QUrl& document, std::function<void()> refusedLater) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // Qt starts xdg-open detached and never hears that no program took the document. Run it
  // ourselves and listen for its exit code from the event loop instead: 0 once a program has
  // it, another code when there is none for the type. The process is not parented: a viewer
  // that xdg-open still waits for when zabuki ends is left running, not killed.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return false;
  auto* process = new QProcess;
  // What xdg-open and a text browser it falls back to print is not for the user's terminal.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process,
                   [process, refusedLater](int code, QProcess::ExitStatus status) {
                     if ((status != QProcess::NormalExit || code != 0) && refusedLater) {
                       refusedLater();
                     }
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, refusedLater](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     if (refusedLater) refusedLater();
                     process->deleteLater();
                   });
  process->start(opener, {document.isLocalFile() ? document.toLocalFile() : document.toString()});
  return true;
#else
  (void)refusedLater;
  return QDesktopServices::openUrl(document);
#endif
}

bool QtPlatform::HasProgramForTypes(const QStringList& mimeTypes) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // xdg-mime names the desktop's default program for a type, and prints nothing when there is
  // none. A desktop without xdg-mime cannot tell.
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty()) return true;
  for (const QString& type : mimeTypes) {
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!process.waitForFinished(3000)) {
      process.kill();
      process.waitForFinished(1000);
      return true;
    }
    if (!process.readAllStandardOutput().trimmed().isEmpty()) return true;
  }
  return false;
#else
  (void)mimeTypes;
  return true;
#endif
}

QString QtPlatform::FindProgram(const QString& name) {
  return QStandardPaths::findExecutable(name);
}

bool QtPlatform::StartProgram(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

DefaultPrinterResult QtPlatform::PrintOnDefaultPrinter(const RowTable& rows,
                                                       std::u16string_view documentTitle,
                                                       std::u16string_view sheetMemo) {
  return zabuki::PrintOnDefaultPrinter(rows, documentTitle, sheetMemo);
}

bool QtPlatform::AskRecovery(QWidget* owner, const QString& question) {
  auto* dialog = new ConfirmDialog(FukugenDesign(), owner,
                                   Twips::ForScreen(owner ? owner->screen() : nullptr));
  dialog->findChild<QLabel*>(QStringLiteral("Label1"))->setText(question);
  auto* yes = dialog->findChild<QPushButton*>(QStringLiteral("Command1"));
  // はい is the answer that loses nothing, so Enter gives it.
  yes->setDefault(true);
  yes->setFocus();
  QObject::connect(dialog, &ConfirmDialog::YesClicked, dialog, &QDialog::accept);
  return dialog->exec() == QDialog::Accepted;
}

void QtPlatform::ExitProcess(int code) {
  // Leaves every event loop, modal ones included; main then returns.
  QCoreApplication::exit(code);
}

}  // namespace zabuki::ui

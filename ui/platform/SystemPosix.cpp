// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// What the window asks of a Unix desktop that Qt does not answer.

#include "ui/platform/System.h"

#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <optional>

namespace zabuki::ui {

void SetUpFileDialog(QFileDialog& dialog) {
  // The desktop's own dialog (GTK's) shows no caption of ours, never adds the extension and
  // records the name without it in the desktop's recent files: Qt's dialog does all three right.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
}

bool OpenDocument(const QUrl& document, std::function<void()> refusedLater) {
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
}

namespace {

// What `xdg-mime query ...` prints, trimmed; none when it does not answer in time.
std::optional<QString> AskXdgMime(const QString& xdgMime, const QStringList& query) {
  QProcess process;
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(xdgMime, QStringList{QStringLiteral("query")} + query);
  if (!process.waitForFinished(3000)) {
    process.kill();
    process.waitForFinished(1000);
    return std::nullopt;
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

}  // namespace

bool HasProgramForDocument(const QString& path) {
  // The type is the one xdg-open goes by: a Rich Text file named *.wri is a Write document
  // there, whatever a program for Rich Text could make of it. xdg-mime names the desktop's
  // default program for that type, and prints nothing when there is none. A desktop without
  // xdg-mime, or one that names no type, cannot tell.
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return true;
  const std::optional<QString> type = AskXdgMime(xdgMime, {QStringLiteral("filetype"), path});
  if (!type || type->isEmpty()) return true;
  const std::optional<QString> program = AskXdgMime(xdgMime, {QStringLiteral("default"), *type});
  return !program || !program->isEmpty();
}

QStringList HelpFolders(const QString& programFolder) {
  // ZABUKI_HELP_FROM_PROGRAM: the data folder of the installed program's prefix, from its
  // program folder.
  return {programFolder,
          QDir::cleanPath(programFolder + QStringLiteral(ZABUKI_HELP_FROM_PROGRAM)) + u'/'};
}

QStringList CalculatorCandidates() {
  return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
          QStringLiteral("mate-calc"),        QStringLiteral("galculator"),
          QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
}

}  // namespace zabuki::ui

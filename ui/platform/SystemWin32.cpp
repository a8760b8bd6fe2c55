// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// What the window asks of Windows that Qt does not answer.

#include "ui/platform/System.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace zabuki::ui {

// Windows' own file dialog is kept.
void SetUpFileDialog(QFileDialog&) {}

// The shell's answer to openUrl tells whether a program took the document.
bool OpenDocument(const QUrl& document, std::function<void()>) {
  return QDesktopServices::openUrl(document);
}

// Not asked on Windows: as on a desktop that cannot tell, the document itself is opened.
bool HasProgramForDocument(const QString&) { return true; }

// The help document lies beside the program.
QStringList HelpFolders(const QString& programFolder) { return {programFolder}; }

QStringList CalculatorCandidates() { return {QStringLiteral("calc.exe")}; }

}  // namespace zabuki::ui

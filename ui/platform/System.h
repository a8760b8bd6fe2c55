// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the window asks of the system that Qt does not answer the same way everywhere: one file
// a system, SystemPosix.cpp and SystemWin32.cpp, which CMake picks.

#include <QStringList>
#include <functional>

class QFileDialog;
class QUrl;

namespace zabuki::ui {

// The file dialogs' own settings on this system, before they are shown.
void SetUpFileDialog(QFileDialog& dialog);

// Hands the document to the desktop's program for its type; false when that cannot even be
// tried. refusedLater runs from the event loop where the desktop says only later that no program
// took it.
bool OpenDocument(const QUrl& document, std::function<void()> refusedLater);

// Whether the desktop names a program for the type it gives the file; true where it cannot tell.
bool HasProgramForDocument(const QString& path);

// Where the help document is looked for, in order: beside the program (a build tree, a Windows
// folder), then, on Linux, the data folder of the prefix the program is installed in.
QStringList HelpFolders(const QString& programFolder);

// The desktop calculators the 電卓 button tries, in order; the first one found is started.
QStringList CalculatorCandidates();

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/commands/DesktopCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/qt/QtText.h"
#include "ui/platform/Platform.h"
#include "ui/platform/System.h"

namespace zabuki::ui::desktop {

// Adds "/" only where neither separator ends the folder: "/usr/bin" becomes "/usr/bin/".
// HelpFolders and OpenHelp append to the result directly.
QString ProgramFolder(const QString& executableFolder) {
  if (executableFolder.endsWith(u'/') || executableFolder.endsWith(u'\\')) {
    return executableFolder;
  }
  return executableFolder + u'/';
}

void OpenHelp(const WindowParts& parts, const QString& programFolder) {
  QString path;
  for (const QString& folder : HelpFolders(programFolder)) {
    path = folder + Q(kHelpFileName);
    if (QFileInfo(path).isFile()) break;
    path.clear();
  }
  Platform& platform = parts.platform;
  if (path.isEmpty()) {
    platform.ShowMessage(parts.controls.window, Q(kNoHelpFile), Q(kHelpTitle), kStopMessage);
    return;
  }
  const QString page = QFileInfo(path).dir().filePath(Q(kHelpPageName));
  // The page, where the desktop has no program for what it takes zabuki.wri for.
  const bool asPage = QFileInfo(page).isFile() && !platform.HasProgramForDocument(path);
  if (asPage) path = page;
  // The window lives as long as the program, so a later answer may still name it as owner.
  QWidget* window = parts.controls.window;
  auto notOpened = [&platform, window, path, asPage] {
    platform.ShowMessage(
        window, Q(asPage ? kHelpPageNotOpened : kHelpNotOpened) + QDir::toNativeSeparators(path),
        Q(kHelpTitle), kStopMessage);
  };
  if (!platform.OpenDocument(QUrl::fromLocalFile(path), notOpened)) notOpened();
}

void StartSystemCalculator(const WindowParts& parts) {
  for (const QString& name : CalculatorCandidates()) {
    const QString program = parts.platform.FindProgram(name);
    if (program.isEmpty()) continue;
    // A candidate that is found but does not start ends the search with a message; only missing
    // ones are skipped.
    if (!parts.platform.StartProgram(program, {})) {
      parts.platform.ShowMessage(parts.controls.window, Q(kCalculatorDidNotStart) + program,
                                 Q(kCalculatorTitle), kStopMessage);
    }
    return;
  }
  parts.platform.ShowMessage(parts.controls.window, Q(kNoCalculator), Q(kCalculatorTitle),
                             kStopMessage);
}

}  // namespace zabuki::ui::desktop

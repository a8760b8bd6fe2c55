// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The commands that replace or store the whole sheet: a new sheet at start-up, clear all, Save,
// Open and the start-up load of a file named on the command line. A load reads the whole file
// first; a file that is refused or cannot be read leaves rows, title and caption untouched.

#include <QList>
#include <QString>
#include <QUrl>
#include <string_view>

#include "ui/sheet/WindowParts.h"

namespace zabuki::ui::sheet {

inline constexpr std::u16string_view kCannotSaveTitle = u"データを保存できません。";

// The name a save dialog that starts in folder is to propose for a file named name: the name
// as it is where it still names that file there (a bare name, an absolute path), otherwise
// its bare file name, so that the file lands in the folder the dialog shows. A relative path
// from the command line names its file from the program's working folder, not from there.
QString NameInFolder(const QString& name, const QString& folder);

// The new sheet of a start-up without a file; the grid has been set up already.
void SetUpNewSheet(const WindowParts& parts);
// What "いいよ" in F_gohasan does.
void ClearAll(const WindowParts& parts);

void Save(const WindowParts& parts);
void Open(const WindowParts& parts);
// The Open command's load of a path chosen some other way (a file dropped on the window).
void OpenPath(const WindowParts& parts, const QString& path);
// A drop on the window: one local file is opened by OpenPath. Several files or an address that
// is no local file: a short message, and nothing changes.
void DropSheet(const WindowParts& parts, const QList<QUrl>& urls);

enum class StartupOutcome {
  Loaded,    // the window is shown at the file's place and size
  NewSheet,  // the file could not be read; the reason was shown and a new sheet set up
  Refused,   // not a sheet file: the message was shown and the program must end
};
StartupOutcome StartupLoad(const WindowParts& parts, const QString& path);

}  // namespace zabuki::ui::sheet

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/commands/SheetCommands.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSysInfo>
#include <QWidget>

#include "core/SheetState.h"
#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "sheetfile/FileAccess.h"
#include "sheetfile/SheetFile.h"
#include "ui/place/WindowPlacement.h"
#include "ui/platform/Platform.h"
#include "ui/sheet/SheetChange.h"
#include "ui/sheet/WindowRefresh.h"
#include "ui/widgets/GridView.h"

namespace zabuki::ui::sheet {
namespace {

constexpr std::u16string_view kOneFileOnly = u"ファイルは一つずつ落として下さい。";
constexpr std::u16string_view kLocalFilesOnly =
    u"このコンピューターの中にあるファイルだけを読込めます。";

// The file's path on the first line, so that a reason is never without its file.
QString WithPath(const QString& path, std::u16string_view reason) {
  return QDir::toNativeSeparators(Shown(path)) + u'\n' + Q(reason);
}

// A file of the wrong kind gets a fixed text and a warning; any other failure shows the path with
// the reader's reason as a stop message.
void ShowReadFailure(const WindowParts& parts, const QString& path, const ReadResult& read,
                     std::u16string_view title) {
  if (read.status == ReadStatus::NotASheetFile) {
    parts.platform.ShowMessage(parts.controls.window, Q(texts::kNotASheetFile), Q(title),
                               kWarningMessage);
  } else {
    parts.platform.ShowMessage(parts.controls.window, WithPath(path, read.reason), Q(title),
                               kStopMessage);
  }
}

// A relative path is resolved against the program's working folder: "data/a.123" started from
// /home/u gives /home/u/data.
QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Whether the path is the file the sheet was read from or last saved to, and someone has written
// it since.
bool ChangedSinceRead(const WindowParts& parts, const QString& path) {
  const SheetOnDisk& known = parts.onDisk;
  if (known.path.isEmpty()) return false;
  const QFileInfo chosen(path), read(known.path);
  const bool same =
      chosen.canonicalFilePath().isEmpty()
          ? QDir::cleanPath(chosen.absoluteFilePath()) == QDir::cleanPath(read.absoluteFilePath())
          : chosen.canonicalFilePath() == read.canonicalFilePath();
  return same && CompareWithDisk(ToPath(path), known.stamp) == OnDisk::Changed;
}

QString ChangedQuestion(const QString& path) {
  return QStringLiteral(
             "「%1」は、読み込んだ後か前回保存した後に、ほかの窓かプログラムによって"
             "書き換えられています。上書きすると、そちらの変更はなくなります。\n%2")
      .arg(Shown(QFileInfo(path).fileName()), QDir::toNativeSeparators(Shown(path)));
}

// Everything after the file has been read and accepted.
void TakeOver(const WindowParts& parts, const QString& path, SheetFileContent content,
              std::u16string title, bool startup) {
  SheetState& sheet = parts.sheet;
  const MainControls& c = parts.controls;
  const int before = parts.grid.CurrentRow();
  sheet.documentTitle = std::move(title);
  parts.sheetFolder = FolderOf(path);
  ApplySheetFile(sheet, std::move(content));
  // What killed saves of this file left beside it goes now, as a save there would take it.
  fileaccess::SweepSaveLeftovers(ToPath(path));
  CommitChange(parts,
               {startup ? ChangeKind::StartupLoad : ChangeKind::Open, 0, RowField::Value, before});
  // At start-up the window takes the file's place and size before it is first shown, so that it
  // appears there at once.
  ApplyOuterGeometry(c.window, parts.twips, sheet.geometry);
  if (startup) c.window->show();
}

}  // namespace

// Resolves the name and its bare file name against folder and compares the cleaned paths. With
// folder /home/u/data, "data/a.123" resolves to /home/u/data/data/a.123, not /home/u/data/a.123,
// so "a.123" is returned. "/home/u/data/a.123" comes back unchanged, while an absolute path into
// another folder is cut to its file name.
QString NameInFolder(const QString& name, const QString& folder) {
  if (name.isEmpty() || folder.isEmpty()) return name;
  const QString path = QDir::fromNativeSeparators(name);
  const QString bare = QFileInfo(path).fileName();
  // A name that ends in a slash has no file name to propose and is returned as it came.
  if (bare.isEmpty()) return name;
  const QDir dir(folder);
  const bool same =
      QDir::cleanPath(dir.absoluteFilePath(path)) == QDir::cleanPath(dir.absoluteFilePath(bare));
  return same ? name : bare;
}

void SetUpNewSheet(const WindowParts& parts) {
  const MainControls& c = parts.controls;
  c.window->setWindowTitle(Caption({}));
  for (QCheckBox* box : c.shownBoxes)
    if (box) box->setChecked(true);
  for (QLineEdit* field : c.entryFields) field->clear();
  for (QLineEdit* field : {c.sheetMemoField, c.calculatorDisplay}) field->clear();
  c.ShowFigures(Q(texts::kAllSelected), QString(), QString());
  parts.sheet.sortDirections.fill(SortDirection::Down);
  parts.sheet.documentTitle.clear();
}

void ClearAll(const WindowParts& parts) {
  const int before = parts.grid.CurrentRow();
  parts.onDisk = {};
  ClearSheet(parts.sheet);
  CommitChange(parts, {ChangeKind::ClearAll, 0, RowField::Value, before});
}

void Save(const WindowParts& parts) {
  const MainControls& c = parts.controls;
  const QString proposed = NameInFolder(Q(parts.sheet.documentTitle), parts.sheetFolder);
  QString path;
  for (;;) {
    path = parts.platform.AskSaveFileName(c.window, proposed, FileKind::Sheet, parts.sheetFolder);
    if (path.isEmpty()) return;
    // A name that is no UTF-8 reaches the dialog as it is shown; chosen as proposed, it is saved
    // under the bytes it came with.
    if (const QString same = QDir(parts.sheetFolder).filePath(proposed);
        !proposed.isEmpty() && path != same && Shown(path) == Shown(same))
      path = same;
    if (!ChangedSinceRead(parts, path)) break;
    const auto answer = parts.platform.AskChangedFile(c.window, ChangedQuestion(path));
    if (answer == Platform::ChangedFileAnswer::Overwrite) break;
    if (answer == Platform::ChangedFileAnswer::Cancel) return;
  }
  FileStamp stamp;
  const WriteResult written = WriteSheetFile(ToPath(path), OuterGeometry(c.window, parts.twips),
                                             parts.sheet.sheetMemo, parts.sheet.rows, &stamp);
  if (!written.ok) {
    parts.platform.ShowMessage(c.window, WithPath(path, written.reason), Q(kCannotSaveTitle),
                               kStopMessage);
    return;
  }
  parts.sheet.documentTitle = U16(QFileInfo(path).fileName());
  parts.sheetFolder = FolderOf(path);
  parts.onDisk = {path, stamp};
  CommitChange(parts, {ChangeKind::Save, 0, RowField::Value, parts.grid.CurrentRow()});
}

void Open(const WindowParts& parts) {
  const QString path = parts.platform.AskOpenFileName(parts.controls.window, parts.sheetFolder);
  if (path.isEmpty()) return;
  OpenPath(parts, path);
}

void OpenPath(const WindowParts& parts, const QString& path) {
  ReadResult read = ReadSheetFile(ToPath(path));
  if (!read.Ok()) {
    ShowReadFailure(parts, path, read, texts::kCannotOpenTitle);
    return;
  }
  parts.onDisk = {path, read.stamp};
  TakeOver(parts, path, std::move(read.content), U16(QFileInfo(path).fileName()), false);
}

void DropSheet(const WindowParts& parts, const QList<QUrl>& urls) {
  std::u16string_view refusal;
  if (urls.size() != 1) {
    refusal = kOneFileOnly;
  } else if (const QString path = LocalPathOf(urls.front(), QSysInfo::machineHostName());
             path.isEmpty()) {
    // A web address, or a file of another machine (file://host/…).
    refusal = kLocalFilesOnly;
  } else {
    OpenPath(parts, path);
    return;
  }
  parts.platform.ShowMessage(parts.controls.window, Q(refusal), Q(texts::kCannotOpenTitle),
                             kWarningMessage);
}

StartupOutcome StartupLoad(const WindowParts& parts, const QString& path) {
  ReadResult read = ReadSheetFile(ToPath(path));
  if (read.status == ReadStatus::NotASheetFile) {
    ShowReadFailure(parts, path, read, texts::kCannotStartTitle);
    return StartupOutcome::Refused;
  }
  if (!read.Ok()) {
    ShowReadFailure(parts, path, read, texts::kCannotOpenTitle);
    SetUpNewSheet(parts);
    return StartupOutcome::NewSheet;
  }
  // A start-up load leaves the sort directions unset: the first sort on each key descends.
  parts.sheet.sortDirections.fill(SortDirection::Unset);
  parts.onDisk = {path, read.stamp};
  TakeOver(parts, path, std::move(read.content), U16(path), true);
  return StartupOutcome::Loaded;
}

}  // namespace zabuki::ui::sheet

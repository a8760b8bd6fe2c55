// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The files of one recovery copy, named after the process that wrote it: <stem>.123, the sheet
// as Save writes it, and <stem>.json, the document's title, folder and sort directions. A
// sheet that a sheet file cannot hold (a character outside code page 932, a text past the
// file's limits) goes whole into the record instead, in UTF-8, so that whatever was typed
// comes back; the newer of the two files holds the copy. Plain functions, safe on any thread.

#include <QString>
#include <array>
#include <optional>
#include <string>

#include "core/RowTable.h"
#include "core/SheetState.h"
#include "sheetfile/SheetFile.h"

namespace zabuki::ui {

// What the copy is written from: taken on the window's thread, written on another.
struct CopySnapshot {
  WindowGeometry geometry;
  std::u16string sheetMemo, title;
  RowTable rows;
  QString folder;  // of the document, proposed by the next Save
  SortDirections sortDirections{};
};

// Writes the copy at <folder>/<stem>; the reason when it cannot be written.
std::optional<QString> WriteCopyFiles(const QString& folder, const QString& stem,
                                      const CopySnapshot& sheet);

struct LeftOver {
  SheetFileContent content;
  QString title, folder;
  SortDirections sortDirections{};
  std::int64_t written = 0;  // when the file it came from was written, as given
};

// The copy at <folder>/<stem> as it was last written; nothing when it is damaged or missing.
// copyTime and recordTime say which file is newer (0 for one that is not there).
std::optional<LeftOver> ReadCopyFiles(const QString& folder, const QString& stem,
                                      std::int64_t copyTime, std::int64_t recordTime);

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the main window's handlers work on: the one open sheet, the grid that mirrors it, the
// controls they read and write, and the platform seam.

#include <QString>
#include <array>

#include "sheetfile/FileStamp.h"
#include "ui/place/Twips.h"
#include "ui/sheet/LayoutRules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace zabuki {
struct SheetState;
}

namespace zabuki::ui {

class FiguresNews;
class GridView;
class Platform;
class SheetChanges;

struct MainControls {
  QWidget* window = nullptr;
  // Named by role; the objectName of each is the design's, given beside it.
  // By RowField: each row field's entry field (Text1, Text2, Text3) and the box that shows it
  // (Check1, Check2; none for the number, which is always shown).
  std::array<QLineEdit*, kRowFieldCount> entryFields{};
  std::array<QCheckBox*, kRowFieldCount> shownBoxes{};
  QLineEdit* sheetMemoField = nullptr;     // Text4
  QLineEdit* calculatorDisplay = nullptr;  // Text5
  QLabel* statusLabel = nullptr;           // Label6
  QLabel* totalLabel = nullptr;            // Label2
  QLabel* averageLabel = nullptr;          // Label3
  FiguresNews* figuresNews = nullptr;      // tells a screen reader of each change of the figures
  int statusRoom = 0;  // pixels from the status label's left to the command column's right edge

  QLineEdit* Field(RowField field) const { return entryFields[static_cast<std::size_t>(field)]; }
  bool Shown(RowField field) const;
  FieldsShown Shown() const;
  // Status first, then total, then average; the status label keeps to the size of its text, and
  // each text is drawn smaller where it would not fit its room.
  void ShowFigures(const QString& status, const QString& total, const QString& average) const;
};

// The file the sheet was last read from or saved to in this window, as it was then; an empty
// path when the sheet came from no file.
struct SheetOnDisk {
  QString path;
  FileStamp stamp;
};

struct WindowParts {
  SheetState& sheet;
  GridView& grid;
  const MainControls& controls;
  Platform& platform;
  const Twips& twips;
  // The folder of the sheet file last opened or saved in this run; the file dialogs start there.
  QString& sheetFolder;
  SheetOnDisk& onDisk;
  // Every change of the sheet goes through CommitChange, which tells these listeners.
  SheetChanges& changes;
};

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The one way a change of the open sheet reaches the window: every command changes the model
// first and then hands its change here. This mirrors the grid by the step that change needs,
// refreshes the figures, fields and caption that depend on it, and then tells the listeners
// (the recovery copy, undo, tests). Nothing else changes the grid's rows.

#include <QObject>
#include <bitset>

#include "core/RowTable.h"
#include "ui/sheet/WindowParts.h"

namespace zabuki::ui {

enum class ChangeKind {
  Append,       // a row appended by Text1, Text2 or Text3; row is the new row
  SetField,     // one field of data row `row` changed
  Insert,       // a blank row inserted at `row`
  Delete,       // data row `row` deleted
  Sort,         // the rows reordered and a sort direction flipped
  ClearAll,     // everything clear all resets
  Open,         // a sheet file read in by 読込み or a drop
  StartupLoad,  // the sheet file named on the command line read in
  SheetMemo,    // Text4 edited
  Save,         // the sheet written; only the title changed
  Restore,      // the whole sheet put back as it was (undo, redo, recovery)
};

struct SheetChange {
  ChangeKind kind = ChangeKind::Append;
  int row = 0;
  RowField field = RowField::Value;
  int rowBefore = 0;  // the grid's current row when the command began
  // Whether the user had picked that row; CommitChange fills it in before the grid moves.
  bool pickedBefore = false;
};

class SheetChanges : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

signals:
  // After the grid and the window show the change.
  void Changed(const zabuki::ui::SheetChange& change);
};

// Mirrors, refreshes and tells; the model has already changed.
void CommitChange(const WindowParts& parts, const SheetChange& change);
// A Restore whose grid leaves the number cells of these data rows (from 1) blank, as they were.
void CommitChange(const WindowParts& parts, const SheetChange& change,
                  const std::bitset<RowTable::kSlots>& blankNumbers);

}  // namespace zabuki::ui

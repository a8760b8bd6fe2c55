// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/sheet/SheetChange.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "core/SheetState.h"
#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "ui/sheet/WindowRefresh.h"
#include "ui/widgets/GridView.h"

namespace zabuki::ui {
namespace {

void EmptyFieldsAndFigures(const MainControls& c) {
  // New texts rather than edits: no field's own undo brings back what clear all took away.
  for (QLineEdit* field : c.entryFields) field->setText(QString());
  for (QLineEdit* field : {c.sheetMemoField, c.calculatorDisplay}) field->setText(QString());
  c.ShowFigures(Q(texts::kAllSelected), QString(), QString());
}

// The grid emptied and filled again from the table, under the busy flag so that the grid's
// selection changes on the way do nothing.
void ReloadGrid(const WindowParts& parts) {
  SheetState& sheet = parts.sheet;
  const MainControls& c = parts.controls;
  sheet.busy = true;
  c.window->setWindowTitle(Caption(sheet.documentTitle));
  parts.grid.ReplaceRows(sheet.rows);
  c.sheetMemoField->setText(Q(sheet.sheetMemo));
  SummaryRefresh(parts);
  sheet.busy = false;
}

void Mirror(const WindowParts& parts, const SheetChange& change,
            const std::bitset<RowTable::kSlots>& blankNumbers) {
  const RowTable& rows = parts.sheet.rows;
  GridView& grid = parts.grid;
  // A commit of the last field (the number) ends the pass: the focus goes back to the first
  // field shown.
  const bool endsPass = EndsPass(change.field);
  const RowField passStart = FirstShownField(parts.controls.Shown());
  switch (change.kind) {
    case ChangeKind::Append:
      grid.MirrorAppend(rows, change.field);
      // A memo starts the row and the fields after it come next on the same row; the number
      // ends the row.
      if (endsPass) {
        SummaryRefresh(parts, passStart);
      } else {
        grid.SetCurrentRow(change.row);
      }
      return;
    case ChangeKind::SetField:
      grid.MirrorSetField(rows, change.row, change.field);
      if (endsPass) SummaryRefresh(parts, passStart);
      return;
    case ChangeKind::Insert:
      grid.MirrorInsert(rows, change.row);
      SummaryRefresh(parts);
      return;
    case ChangeKind::Delete:
      grid.MirrorDelete(rows, change.row);
      SummaryRefresh(parts);
      return;
    case ChangeKind::Sort:
      grid.RewriteAll(rows);
      SummaryRefresh(parts);
      return;
    case ChangeKind::ClearAll:
      // No current row and no summary refresh: the figures stay empty until the next command.
      parts.sheet.busy = true;
      grid.Clear();
      parts.sheet.busy = false;
      parts.controls.window->setWindowTitle(Caption({}));
      EmptyFieldsAndFigures(parts.controls);
      return;
    case ChangeKind::Open:
      ReloadGrid(parts);
      return;
    case ChangeKind::StartupLoad:
      parts.controls.calculatorDisplay->clear();
      ReloadGrid(parts);
      return;
    case ChangeKind::SheetMemo:
      return;
    case ChangeKind::Save:
      parts.controls.window->setWindowTitle(Caption(parts.sheet.documentTitle));
      return;
    case ChangeKind::Restore:
      ReloadGrid(parts);
      grid.BlankNumberCells(blankNumbers);
      if (change.row != grid.CurrentRow()) grid.SetCurrentRow(change.row);
      return;
  }
}

}  // namespace

void CommitChange(const WindowParts& parts, const SheetChange& change) {
  CommitChange(parts, change, {});
}

void CommitChange(const WindowParts& parts, const SheetChange& change,
                  const std::bitset<RowTable::kSlots>& blankNumbers) {
  SheetChange told = change;
  told.pickedBefore = parts.grid.CurrentRowPicked();
  Mirror(parts, told, blankNumbers);
  emit parts.changes.Changed(told);
}

}  // namespace zabuki::ui

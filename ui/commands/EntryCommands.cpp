// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/commands/EntryCommands.h"

#include <QLineEdit>

#include "core/NumberRules.h"
#include "core/SheetState.h"
#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "ui/platform/Platform.h"
#include "ui/sheet/SheetChange.h"
#include "ui/sheet/WindowRefresh.h"
#include "ui/widgets/GridView.h"
#include "ui/widgets/KeyRules.h"

namespace zabuki::ui::entry {
namespace {

constexpr std::u16string_view kNumberTooLarge = u"数値が大きすぎて扱えません。";

// Passes an empty title, for which QtPlatform puts in the program's short title.
void ShowRefusal(const WindowParts& parts, Refusal refusal) {
  parts.platform.ShowMessage(parts.controls.window, Q(RefusalText(refusal)), QString(),
                             kWarningMessage);
}

// The field's text into the current data row, or into a new row when the header row or the new
// row is current; a number's text is read by ValueParse. False when the commit was refused: a
// number too large, or a table that is full.
bool CommitField(const WindowParts& parts, RowField field) {
  const std::u16string text = U16(parts.controls.Field(field)->text());
  // The largest double would stand in for it and show as if it were the number typed.
  if (Field(field).IsNumber() && BeyondDoubleRange(text)) {
    parts.platform.Beep();
    parts.platform.ShowMessage(parts.controls.window, Q(kNumberTooLarge), QString(),
                               kWarningMessage);
    return false;
  }
  RowTable& rows = parts.sheet.rows;
  const int k = parts.grid.CurrentRow();
  if (rows.IsDataRow(k)) {
    rows.SetRowField(k, field, text);
    CommitChange(parts, {ChangeKind::SetField, k, field, k});
    return true;
  }
  const EditResult appended = rows.AppendRow(field, text);
  if (!appended.Ok()) {
    ShowRefusal(parts, appended.refusal);
    return false;
  }
  CommitChange(parts, {ChangeKind::Append, appended.row, field, k});
  return true;
}

// A text field takes every key but the commit; a number field takes only what its rules admit.
KeyAction ActionOf(const WindowParts& parts, RowField field, char16_t ch) {
  if (!Field(field).IsNumber()) return MemoKeyAction(ch);
  return NumberKeyAction(ch, parts.controls.Field(field)->text().isEmpty());
}

}  // namespace

bool FieldKey(const WindowParts& parts, RowField field, char16_t ch) {
  switch (ActionOf(parts, field, ch)) {
    case KeyAction::Insert:
      return false;
    case KeyAction::Refuse:
      parts.platform.Beep();
      return true;
    case KeyAction::Commit:
      break;
  }
  // The commit that ends the pass moves the focus on in its summary refresh.
  if (CommitField(parts, field) && !EndsPass(field))
    Focus(parts.controls, FocusAfterCommit(field, parts.controls.Shown()));
  return true;
}

void CellPick(const WindowParts& parts) {
  const MainControls& c = parts.controls;
  GridView& grid = parts.grid;
  const int endColumn = grid.CurrentSelection().endColumn;
  const int k = grid.CurrentRow();
  if (parts.sheet.rows.IsDataRow(k)) {
    ShowRow(parts, k);
    grid.MoveCurrentCell(k, GridView::kNumberColumn);
  } else {
    EmptyEntryFields(c);
  }
  // The field of the column the pick ended in, when it is shown; else the number.
  const FieldDef* picked = FieldAt(&FieldDef::gridColumn, endColumn);
  const RowField to = picked && c.Shown(picked->field) ? picked->field : RowField::Value;
  Focus(c, to);
  if (Field(to).IsNumber()) {
    QLineEdit* number = c.Field(to);
    number->setCursorPosition(static_cast<int>(number->text().size()));
  }
}

void ShowRow(const WindowParts& parts, int k) {
  const MainControls& c = parts.controls;
  const GridView& grid = parts.grid;
  for (const FieldDef& def : kRowFields)
    c.Field(def.field)->setText(grid.CellText(k, def.gridColumn));
}

// Leaves it to the RowTable to judge whether the current row allows an insertion. A refusal shows
// its text and changes nothing; the grid is rewritten only through CommitChange after a success.
void InsertRow(const WindowParts& parts) {
  const int k = parts.grid.CurrentRow();
  const EditResult result = parts.sheet.rows.InsertBlankRow(k);
  if (!result.Ok()) {
    ShowRefusal(parts, result.refusal);
    return;
  }
  CommitChange(parts, {ChangeKind::Insert, k, RowField::Value, k});
}

void DeleteRow(const WindowParts& parts) {
  const int k = parts.grid.CurrentRow();
  // The table changes first and the grid follows in CommitChange, which is told the row number as
  // it was before the deletion.
  const EditResult result = parts.sheet.rows.DeleteRow(k);
  if (!result.Ok()) {
    ShowRefusal(parts, result.refusal);
    return;
  }
  CommitChange(parts, {ChangeKind::Delete, k, RowField::Value, k});
}

}  // namespace zabuki::ui::entry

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

void ShowRefusal(const WindowParts& parts, Refusal refusal) {
  parts.platform.ShowMessage(parts.controls.window, Q(RefusalText(refusal)), QString(),
                             kWarningMessage);
}

// A memo text or the number into a row, by the RowTable call for each.
void SetField(RowTable& rows, int k, RowField memo, const std::u16string& text) {
  rows.SetRowField(k, memo, text);
}
void SetField(RowTable& rows, int k, RowField, double value) { rows.SetRowField(k, value); }
EditResult AppendWith(RowTable& rows, RowField memo, const std::u16string& text) {
  return rows.AppendRow(memo, text);
}
EditResult AppendWith(RowTable& rows, RowField, double value) { return rows.AppendRow(value); }

// The field into the current data row, or into a new row when the header row or the new row is
// current. False when the table is full and the commit was refused.
template <class Value>
bool CommitField(const WindowParts& parts, RowField field, const Value& value) {
  RowTable& rows = parts.sheet.rows;
  const int k = parts.grid.CurrentRow();
  if (rows.IsDataRow(k)) {
    SetField(rows, k, field, value);
    CommitChange(parts, {ChangeKind::SetField, k, field, k});
    return true;
  }
  const EditResult appended = AppendWith(rows, field, value);
  if (!appended.Ok()) {
    ShowRefusal(parts, appended.refusal);
    return false;
  }
  CommitChange(parts, {ChangeKind::Append, appended.row, field, k});
  return true;
}

bool CommitNumber(const WindowParts& parts) {
  const std::u16string text = U16(parts.controls.numberField->text());
  // The largest double would stand in for it and show as if it were the number typed.
  if (BeyondDoubleRange(text)) {
    parts.platform.Beep();
    parts.platform.ShowMessage(parts.controls.window, Q(kNumberTooLarge), QString(),
                               kWarningMessage);
    return false;
  }
  return CommitField(parts, RowField::Value, ValueParse(text));
}

}  // namespace

bool MemoKey(const WindowParts& parts, RowField memo, char16_t ch) {
  if (MemoKeyAction(ch) != KeyAction::Commit) return false;
  const MainControls& c = parts.controls;
  const QLineEdit* field = memo == RowField::Memo1 ? c.memo1Field : c.memo2Field;
  if (CommitField(parts, memo, U16(field->text()))) {
    Focus(c, FocusAfterMemoCommit(memo == RowField::Memo1 ? 1 : 2, c.Memo2Shown()));
  }
  return true;
}

bool NumberKey(const WindowParts& parts, char16_t ch) {
  const MainControls& c = parts.controls;
  switch (NumberKeyAction(ch, c.numberField->text().isEmpty())) {
    case KeyAction::Insert:
      return false;
    case KeyAction::Refuse:
      parts.platform.Beep();
      return true;
    case KeyAction::Commit:
      break;
  }
  // The commit's summary refresh moves the focus on.
  CommitNumber(parts);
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
  if (endColumn == GridView::kMemo1Column && c.Memo1Shown()) {
    Focus(c, EntryField::Text1);
  } else if (endColumn == GridView::kMemo2Column && c.Memo2Shown()) {
    Focus(c, EntryField::Text2);
  } else {
    Focus(c, EntryField::Text3);
    c.numberField->setCursorPosition(static_cast<int>(c.numberField->text().size()));
  }
}

void ShowRow(const WindowParts& parts, int k) {
  const MainControls& c = parts.controls;
  const GridView& grid = parts.grid;
  c.memo1Field->setText(grid.CellText(k, GridView::kMemo1Column));
  c.memo2Field->setText(grid.CellText(k, GridView::kMemo2Column));
  c.numberField->setText(grid.CellText(k, GridView::kNumberColumn));
}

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
  const EditResult result = parts.sheet.rows.DeleteRow(k);
  if (!result.Ok()) {
    ShowRefusal(parts, result.refusal);
    return;
  }
  CommitChange(parts, {ChangeKind::Delete, k, RowField::Value, k});
}

}  // namespace zabuki::ui::entry

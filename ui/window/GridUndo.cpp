// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/window/GridUndo.h"

#include <QAction>
#include <QTableWidget>
#include <utility>

#include "core/SheetState.h"
#include "ui/commands/EntryCommands.h"
#include "ui/platform/Platform.h"
#include "ui/sheet/SheetChange.h"
#include "ui/widgets/GridView.h"

namespace zabuki::ui {

GridUndo::GridUndo(std::function<WindowParts()> parts, QTableWidget* table, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      undo_(new QAction(QStringLiteral("元に戻す"), table)),
      redo_(new QAction(QStringLiteral("やり直し"), table)) {
  undo_->setObjectName(QStringLiteral("GridUndo"));
  redo_->setObjectName(QStringLiteral("GridRedo"));
  // Fixed keys: the platform's own redo key differs between systems, and both are usual.
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {undo_, redo_}) {
    // With the default window-wide context these keys would be taken from the text fields, which
    // use Ctrl+Z for their own undo.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table->addAction(action);
  }
  table->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(undo_, &QAction::triggered, this, [this] { Undo(); });
  connect(redo_, &QAction::triggered, this, [this] { Redo(); });
  UpdateActions();
}

SheetSnapshot GridUndo::Snapshot(const WindowParts& parts) const {
  // Shared with the last one: only what changed since costs memory.
  SheetSnapshot snapshot = TakeSnapshot(parts.sheet, parts.grid.CurrentRow(), &last_);
  snapshot.rowPicked = parts.grid.CurrentRowPicked();
  snapshot.blankNumbers = parts.grid.BlankNumbers();
  return snapshot;
}

void GridUndo::Reset() {
  const WindowParts parts = parts_();
  history_.Clear();
  open_ = Open::None;
  last_ = Snapshot(parts);
  UpdateActions();
}

bool GridUndo::Joins(const SheetChange& change) const {
  switch (change.kind) {
    case ChangeKind::SheetMemo:
      return open_ == Open::SheetMemo;
    case ChangeKind::Append:
    case ChangeKind::SetField:
      // The next field of the same pass: the row the pass is on was current when it began.
      return open_ == Open::Pass && change.rowBefore == passRow_;
    default:
      return false;
  }
}

void GridUndo::Changed(const SheetChange& change) {
  const WindowParts parts = parts_();
  switch (change.kind) {
    case ChangeKind::Save:
      history_.Retitle(last_.documentTitle, parts.sheet.documentTitle);
      last_.documentTitle = parts.sheet.documentTitle;
      return;
    case ChangeKind::StartupLoad:
    case ChangeKind::Restore:
      // A sheet taken back at start-up, or from a recovery copy: the sheet as it is now. This
      // history's own step sets the sheet it put back itself.
      if (restoring_) return;
      open_ = Open::None;
      last_ = Snapshot(parts);
      return;
    default:
      break;
  }
  SheetSnapshot now = Snapshot(parts);
  const bool joins = Joins(change);
  const bool recorded = !joins && !now.SameSheet(last_);
  if (recorded) {
    last_.currentRow = change.rowBefore;
    last_.rowPicked = change.pickedBefore;
    history_.Record(std::move(last_));
  }
  last_ = std::move(now);
  // A memo opens a pass on its row or carries it on; the number, the last field, ends it, and so
  // does anything else. A commit that changed nothing opens nothing: there is no step for the next
  // to join.
  const bool entry = change.kind == ChangeKind::Append || change.kind == ChangeKind::SetField;
  const bool open = joins || recorded;
  if (open && entry && !EndsPass(change.field)) {
    open_ = Open::Pass;
    passRow_ = change.row;
  } else if (open && change.kind == ChangeKind::SheetMemo) {
    open_ = Open::SheetMemo;
  } else {
    open_ = Open::None;
  }
  UpdateActions();
}

bool GridUndo::Undo() {
  const WindowParts parts = parts_();
  std::optional<SheetSnapshot> back = history_.Undo(Snapshot(parts));
  if (!back) {
    parts.platform.Beep();
    return false;
  }
  PutBackSnapshot(std::move(*back));
  return true;
}

bool GridUndo::Redo() {
  const WindowParts parts = parts_();
  std::optional<SheetSnapshot> again = history_.Redo(Snapshot(parts));
  if (!again) {
    parts.platform.Beep();
    return false;
  }
  PutBackSnapshot(std::move(*again));
  return true;
}

void GridUndo::PutBackSnapshot(SheetSnapshot snapshot) {
  const WindowParts parts = parts_();
  PutBack(parts.sheet, snapshot);
  // The fields start a new row, unless the user had picked the row put back: typing then goes
  // on changing that row, as after the pick.
  const bool picked = snapshot.rowPicked && parts.sheet.rows.IsDataRow(snapshot.currentRow);
  const int row = picked ? snapshot.currentRow : parts.sheet.rows.Count() + 1;
  restoring_ = true;
  CommitChange(parts, {ChangeKind::Restore, row, RowField::Value, parts.grid.CurrentRow()},
               snapshot.blankNumbers);
  restoring_ = false;
  if (picked) {
    parts.grid.MarkPicked();
    entry::ShowRow(parts, row);
  }
  open_ = Open::None;
  last_ = std::move(snapshot);
  last_.currentRow = parts.grid.CurrentRow();
  last_.rowPicked = parts.grid.CurrentRowPicked();
  UpdateActions();
}

void GridUndo::UpdateActions() {
  undo_->setEnabled(history_.CanUndo());
  redo_->setEnabled(history_.CanRedo());
}

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/window/GridUndo.h"

#include <QAction>
#include <QTableWidget>
#include <utility>

#include "core/SheetState.h"
#include "ui/platform/Platform.h"
#include "ui/sheet/SheetChange.h"
#include "ui/widgets/GridView.h"

namespace zabuki::ui {
namespace {

// The sheet, and the grid's rows that show no number yet.
SheetSnapshot Snapshot(const WindowParts& parts) {
  SheetSnapshot snapshot = TakeSnapshot(parts.sheet, parts.grid.CurrentRow());
  snapshot.blankNumbers = parts.grid.BlankNumbers();
  return snapshot;
}

}  // namespace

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
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    table->addAction(action);
  }
  table->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(undo_, &QAction::triggered, this, [this] { Undo(); });
  connect(redo_, &QAction::triggered, this, [this] { Redo(); });
  UpdateActions();
}

void GridUndo::Reset() {
  const WindowParts parts = parts_();
  history_.Clear();
  last_ = Snapshot(parts);
  UpdateActions();
}

void GridUndo::Changed(const SheetChange& change) {
  const WindowParts parts = parts_();
  switch (change.kind) {
    case ChangeKind::SheetMemo:
      last_.sheetMemo = parts.sheet.sheetMemo;
      return;
    case ChangeKind::Save:
      history_.Retitle(last_.documentTitle, parts.sheet.documentTitle);
      last_.documentTitle = parts.sheet.documentTitle;
      return;
    case ChangeKind::StartupLoad:
    case ChangeKind::Restore:
      // A sheet taken back at start-up, or this history's own step: the sheet as it is now.
      last_ = Snapshot(parts);
      return;
    default:
      break;
  }
  last_.currentRow = change.rowBefore;
  history_.Record(std::exchange(last_, Snapshot(parts)));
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
  CommitChange(parts,
               {ChangeKind::Restore, snapshot.currentRow, RowField::Value, parts.grid.CurrentRow()},
               snapshot.blankNumbers);
  UpdateActions();
}

void GridUndo::UpdateActions() {
  undo_->setEnabled(history_.CanUndo());
  redo_->setEnabled(history_.CanRedo());
}

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Undo and redo of the sheet: Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y, in the grid and its context
// menu, and in an entry field that has nothing of its own left to undo or redo. An undo puts
// back the rows, the sheet memo, the sort directions and the title as they were before the step.
// One pass through the entry fields (memo 1, memo 2, the number) is one step, and so is a run
// of typing in the sheet memo; a commit that changes nothing is none. After an undo or redo the
// entry fields start a new row, unless the step put back a row the user had picked: then that
// row is current again and the fields show it. A Save leaves the history as it is.

#include <QObject>
#include <functional>

#include "core/UndoHistory.h"
#include "ui/sheet/WindowParts.h"

class QAction;
class QTableWidget;

namespace zabuki::ui {

struct SheetChange;

class GridUndo : public QObject {
  Q_OBJECT

public:
  GridUndo(std::function<WindowParts()> parts, QTableWidget* table, QObject* parent);

  void Changed(const SheetChange& change);
  // The sheet as it is now starts the history: after the start-up.
  void Reset();
  // The user picked a cell or selected: a pass through the fields ends there.
  void EndPass() { open_ = Open::None; }
  // False, with a beep, when there is nothing to undo or redo.
  bool Undo();
  bool Redo();

  const UndoHistory& History() const { return history_; }

private:
  // The step later changes still join: a pass through the entry fields on one row, or a run of
  // typing in the sheet memo.
  enum class Open { None, Pass, SheetMemo };

  SheetSnapshot Snapshot(const WindowParts& parts) const;
  bool Joins(const SheetChange& change) const;
  void PutBackSnapshot(SheetSnapshot snapshot);
  void UpdateActions();

  std::function<WindowParts()> parts_;
  UndoHistory history_;
  SheetSnapshot last_;  // the sheet after the last change, the next step back
  Open open_ = Open::None;
  int passRow_ = 0;  // the row of the open pass
  bool restoring_ = false;
  QAction* undo_;
  QAction* redo_;
};

}  // namespace zabuki::ui

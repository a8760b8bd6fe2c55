// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Undo and redo of the row commands with the focus in the grid: Ctrl+Z, and Ctrl+Shift+Z or
// Ctrl+Y, also in the grid's context menu. An undo puts back the rows, the sheet memo, the sort
// directions, the title and the grid's current row as they were before the command. The text
// fields keep their own undo, and a Save leaves the history as it is.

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
  // False, with a beep, when there is nothing to undo or redo.
  bool Undo();
  bool Redo();

  const UndoHistory& History() const { return history_; }

private:
  void PutBackSnapshot(SheetSnapshot snapshot);
  void UpdateActions();

  std::function<WindowParts()> parts_;
  UndoHistory history_;
  SheetSnapshot last_;  // the sheet after the last change, the next step back
  QAction* undo_;
  QAction* redo_;
};

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The undo and redo history of the row commands: the sheet as it was before each, newest last.
// Each step keeps the whole sheet instead of the command that changed it; the steps share every
// text and row that did not change between them (SheetSnapshot), so a step costs what changed.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "core/SheetSnapshot.h"

namespace zabuki {

class UndoHistory {
public:
  static constexpr std::size_t kDepth = 100;

  explicit UndoHistory(std::size_t depth = kDepth) : depth_(depth == 0 ? 1 : depth) {}

  // A row command has run; before is the sheet as it was when it began. The redo steps are
  // gone, and past the depth the oldest step is dropped.
  void Record(SheetSnapshot before);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoSteps() const { return undo_.size(); }
  std::size_t RedoSteps() const { return redo_.size(); }

  // now is the sheet as it is at this moment; it becomes the step back. Empty when there is
  // nothing to undo (or redo), and then nothing changes.
  std::optional<SheetSnapshot> Undo(SheetSnapshot now);
  std::optional<SheetSnapshot> Redo(SheetSnapshot now);

  // The sheet was saved under a new title: every step of the same document (the same title as
  // before the Save) takes the new one, so that an undo never puts back where the sheet was
  // saved. The steps of another document, before an Open or clear all, keep theirs.
  void Retitle(const std::u16string& before, const std::u16string& after);

  void Clear();

private:
  std::size_t depth_;
  std::deque<SheetSnapshot> undo_, redo_;
};

}  // namespace zabuki

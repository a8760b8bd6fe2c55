// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/UndoHistory.h"

#include <utility>

namespace zabuki {

// Keeps two stacks of whole-sheet snapshots, newest at the back. Undo and Redo each take the
// newest step from one and push the present sheet onto the other. Only Record trims to depth_: the
// other two move steps across without changing their total.
void UndoHistory::Record(SheetSnapshot before) {
  redo_.clear();
  undo_.push_back(std::move(before));
  while (undo_.size() > depth_) undo_.pop_front();
}

std::optional<SheetSnapshot> UndoHistory::Undo(SheetSnapshot now) {
  if (undo_.empty()) return std::nullopt;
  SheetSnapshot back = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(std::move(now));
  return back;
}

std::optional<SheetSnapshot> UndoHistory::Redo(SheetSnapshot now) {
  if (redo_.empty()) return std::nullopt;
  SheetSnapshot again = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back(std::move(now));
  return again;
}

void UndoHistory::Retitle(const std::u16string& before, const std::u16string& after) {
  for (std::deque<SheetSnapshot>* steps : {&undo_, &redo_}) {
    for (SheetSnapshot& step : *steps) {
      // Matches by title alone, in both stacks, so redo steps follow the rename too.
      if (step.documentTitle == before) step.documentTitle = after;
    }
  }
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace zabuki

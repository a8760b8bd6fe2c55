// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The sheet as it was at one moment, cheap to take and to keep many of: the texts and rows that
// did not change since the snapshot it is taken after are that snapshot's own, shared, never
// copied. A 1 MiB memo kept by a hundred steps is in memory once. Nothing in a snapshot is ever
// written after it is made, so a snapshot may be read from any thread.

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "core/RowTable.h"
#include "core/SheetState.h"

namespace zabuki {

using SharedText = std::shared_ptr<const std::u16string>;

// A row of the table, its texts shared: each text field's text and each number field's number
// at the field's KindIndex, and the reserved texts.
struct SharedRow {
  std::array<SharedText, kTextFieldCount> texts;
  std::array<double, kNumberFieldCount> numbers{};
  std::array<SharedText, kReservedTexts> reserved;

  const SharedText& Text(RowField field) const { return texts[KindIndex(Field(field))]; }
  double Number(RowField field) const { return numbers[KindIndex(Field(field))]; }
  bool Holds(const RowRecord& row) const;
  RowRecord Record() const;
};

// What an undo puts back: everything of the sheet a row command can change, the grid's current
// row and whether the user had picked it, and the data rows whose number cell was still blank:
// a row typed up to its memo shows no number yet, where a loaded row shows 0.
class SheetSnapshot {
public:
  SheetSnapshot();

  int currentRow = 0;
  bool rowPicked = false;
  std::bitset<RowTable::kSlots> blankNumbers;  // by data row, from 1
  std::u16string documentTitle;

  RowTable Rows() const;
  int RowCount() const { return count_; }
  const SharedRow& Slot(int k) const { return *SharedSlot(k); }
  const std::shared_ptr<const SharedRow>& SharedSlot(int k) const {
    return slots_.at(static_cast<std::size_t>(k));
  }
  const std::u16string& SheetMemo() const { return *sheetMemo_; }
  const SharedText& SharedMemo() const { return sheetMemo_; }
  const WindowGeometryText& Geometry() const { return geometry_; }
  const zabuki::SortDirections& SortDirections() const { return sortDirections_; }

  // The same sheet: rows, memo, title, geometry, sort directions and blank number cells; the
  // current row aside.
  bool SameSheet(const SheetSnapshot& other) const;
  bool operator==(const SheetSnapshot& other) const;

private:
  friend SheetSnapshot TakeSnapshot(const SheetState&, int, const SheetSnapshot*);
  std::vector<std::shared_ptr<const SharedRow>> slots_;  // all kSlots of them
  int count_ = 0;
  SharedText sheetMemo_;
  WindowGeometryText geometry_;
  zabuki::SortDirections sortDirections_{};
};

// The sheet as it is; the texts and rows equal to those of after (the snapshot taken last) are
// shared with it instead of copied.
SheetSnapshot TakeSnapshot(const SheetState& sheet, int currentRow,
                           const SheetSnapshot* after = nullptr);
// Puts the snapshot's parts into the sheet; the busy flag stays as it is.
void PutBack(SheetState& sheet, const SheetSnapshot& snapshot);

}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/RowTable.h"

#include <utility>

#include "core/NumberRules.h"

namespace zabuki {

// Keeps a sheet's rows in a fixed block of slots, where count_ tells how many from slot 1 on are
// in use. An append claims a slot and then fills it, while an insert or delete shifts whole
// records by one and clears the fields of the slot left over. A refused edit returns its reason
// and changes nothing. Totals are summed from the slots on each call.
std::u16string_view RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return {};
    case Refusal::Full:
      return u"これ以上行を追加できません。";
    case Refusal::NoRowToInsertAt:
      return u"そこには行を挿入できません";
    case Refusal::NoRowToDelete:
      return u"その行は削除できません";
  }
  return {};
}

RowTable::RowTable() : slots_(kSlots) {}

EditResult RowTable::AppendSlot() {
  if (count_ >= kEditLimit) return {Refusal::Full, 0};
  ++count_;  // the slot above the last row is empty but may carry reserved texts
  return {Refusal::None, count_};
}

EditResult RowTable::AppendRow(RowField field, const std::u16string& text) {
  EditResult result = AppendSlot();
  if (result.Ok()) SetRowField(result.row, field, text);
  return result;
}

EditResult RowTable::AppendRow(double value) {
  EditResult result = AppendSlot();
  if (result.Ok()) SetRowField(result.row, value);
  return result;
}

void RowTable::SetRowField(int k, RowField field, const std::u16string& text) {
  if (IsDataRow(k)) MutableSlot(k).Set(field, text);
}

void RowTable::SetRowField(int k, double value) {
  if (IsDataRow(k)) MutableSlot(k).value = value;
}

EditResult RowTable::InsertBlankRow(int k) {
  if (!IsDataRow(k)) return {Refusal::NoRowToInsertAt, 0};
  if (count_ >= kEditLimit) return {Refusal::Full, 0};
  ++count_;
  // Runs downward so each record is copied before it is overwritten: with 3 rows and k = 2, slot 3
  // goes to 4, then 2 to 3.
  for (int i = count_; i >= k + 1; --i) MutableSlot(i) = Slot(i - 1);
  MutableSlot(k).ClearFields();  // its reserved texts stay: those of the row now at k + 1
  return {Refusal::None, k};
}

EditResult RowTable::DeleteRow(int k) {
  if (!IsDataRow(k)) return {Refusal::NoRowToDelete, 0};
  --count_;
  // Runs upward for the same reason; deleting the last row copies nothing.
  for (int i = k; i <= count_; ++i) MutableSlot(i) = Slot(i + 1);
  // The vacated slot keeps its reserved texts, and a later append takes them over.
  MutableSlot(count_ + 1).ClearFields();
  return {Refusal::None, k};
}

void RowTable::ClearRows() {
  for (int i = 1; i <= count_; ++i) MutableSlot(i).ClearFields();
  count_ = 0;
}

void RowTable::ReplaceRows(std::vector<RowRecord> rows) {
  // Must come before count_ changes, as it clears only slots up to count_.
  ClearRows();
  int n = 0;
  for (RowRecord& r : rows) {
    if (n >= kCapacity) break;
    MutableSlot(++n) = std::move(r);
  }
  count_ = n;
}

void RowTable::Reorder(const std::vector<int>& fromSlots) {
  // Records wait in a separate vector, since writing in place would overwrite rows not yet moved.
  // With {3, 1, 2}, old row 3 lands in slot 1.
  std::vector<RowRecord> moved;
  moved.reserve(fromSlots.size());
  for (int from : fromSlots) moved.push_back(std::move(MutableSlot(from)));
  for (std::size_t i = 0; i < moved.size(); ++i) {
    MutableSlot(static_cast<int>(i) + 1) = std::move(moved[i]);
  }
}

RowTable RowTable::FromSlots(std::vector<RowRecord> slots, int count) {
  RowTable table;
  // Pads or cuts to kSlots, so that slots 0 to 301 exist.
  slots.resize(kSlots);
  table.slots_ = std::move(slots);
  table.count_ = count < 0 ? 0 : (count > kCapacity ? kCapacity : count);
  return table;
}

double SheetTotal(const RowTable& table) {
  double total = 0;
  for (int k = 1; k <= table.Count(); ++k) total += table.Slot(k).value;
  return total;
}

double SheetAverage(const RowTable& table) {
  double total = SheetTotal(table);
  // A zero total also covers the empty table, avoiding 0 / 0.
  return total != 0 ? total / table.Count() : 0;
}

std::u16string TotalText(const RowTable& table) { return NumberText(SheetTotal(table)); }

std::u16string AverageText(const RowTable& table) { return NumberText(SheetAverage(table)); }

}  // namespace zabuki

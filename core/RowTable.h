// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The rows of a sheet: 302 slots numbered 0 to 301, rows in slots 1 to Count().
// Editing stops at 300 rows; only a sheet file can bring in the 301st.

#include <string>
#include <vector>

#include "core/RowFields.h"

namespace zabuki {

enum class Refusal {
  None,
  Full,             // the edit limit of 300 rows is reached
  NoRowToInsertAt,  // insert at a position that is not a data row
  NoRowToDelete,    // delete at a position that is not a data row
};

// The message box text the window shows for a refusal.
std::u16string_view RefusalText(Refusal refusal);

struct EditResult {
  Refusal refusal = Refusal::None;
  int row = 0;  // the row that was appended, when not refused
  bool Ok() const { return refusal == Refusal::None; }
};

class RowTable {
public:
  static constexpr int kSlots = 302;
  static constexpr int kEditLimit = 300;
  static constexpr int kCapacity = kSlots - 1;

  RowTable();

  int Count() const { return count_; }
  bool IsDataRow(int k) const { return k >= 1 && k <= count_; }
  // Any slot 0..301.
  const RowRecord& Slot(int k) const { return slots_.at(static_cast<std::size_t>(k)); }

  // The new row's field from what was typed (RowRecord::Set).
  EditResult AppendRow(RowField field, const std::u16string& text);
  EditResult AppendRow(double value);
  // k must be a data row; otherwise nothing happens.
  void SetRowField(int k, RowField field, const std::u16string& text);
  void SetRowField(int k, double value);
  EditResult InsertBlankRow(int k);
  EditResult DeleteRow(int k);

  // Clears slots 1..Count() (memos and value; reserved texts stay) and sets the count to 0.
  void ClearRows();
  // Empties the current rows as above, then puts rows[i] whole into slot i + 1.
  // At most kCapacity rows; the caller has checked that.
  void ReplaceRows(std::vector<RowRecord> rows);

  // Puts the rows back in a new order: slot i + 1 takes the whole record that was in slot
  // fromSlots[i]; fromSlots is a permutation of 1..Count().
  void Reorder(const std::vector<int>& fromSlots);

  // A table as it was, put back whole: slots 0 to kSlots - 1 from slots (kSlots of them) and
  // that row count.
  static RowTable FromSlots(std::vector<RowRecord> slots, int count);

  bool operator==(const RowTable&) const = default;

private:
  RowRecord& MutableSlot(int k) { return slots_.at(static_cast<std::size_t>(k)); }
  EditResult AppendSlot();

  std::vector<RowRecord> slots_;
  int count_ = 0;
};

double SheetTotal(const RowTable& table);
double SheetAverage(const RowTable& table);
std::u16string TotalText(const RowTable& table);
std::u16string AverageText(const RowTable& table);

}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/SheetSnapshot.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zabuki {
namespace {

// Takes a snapshot by handing each table slot to a Sharer, which returns a row of the previous
// snapshot when one has equal content, and otherwise builds a new row that still reuses single
// texts where it can. Hashes only find candidates; a full comparison decides before anything is
// shared. Empty rows and empty texts are represented by one static object each, so an empty slot
// costs a pointer. PutBack goes the other way and copies the contents into a sheet.
const SharedText& EmptyText() {
  static const SharedText empty = std::make_shared<const std::u16string>();
  return empty;
}

const std::shared_ptr<const SharedRow>& EmptyRow() {
  // A new SharedRow has null text pointers, and Holds, HashOf and Record dereference them
  // unchecked, so they are filled before the row is handed out.
  static const std::shared_ptr<const SharedRow> empty = [] {
    SharedRow row;
    row.texts.fill(EmptyText());
    row.reserved.fill(EmptyText());
    return std::make_shared<const SharedRow>(std::move(row));
  }();
  return empty;
}

// Equal texts, compared as bytes: the character-by-character comparison of std::u16string takes
// several times as long over a long memo.
bool SameText(std::u16string_view a, std::u16string_view b) {
  // memcmp counts bytes, hence two per unit; it is skipped for empty texts because an empty view
  // may carry a null pointer.
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

// A fingerprint, not the whole text: its length and three short pieces. Texts that share it are
// compared whole, so a long memo costs one comparison instead of a hash of all of it.
std::size_t HashOf(std::u16string_view text) {
  constexpr std::size_t kPiece = 32;
  const std::hash<std::u16string_view> hash;
  // Up to 96 units the whole text is hashed. At 100 units the pieces start at 0, 50 and 68: they
  // may overlap, but none runs past the end.
  if (text.size() <= 3 * kPiece) return hash(text);
  const std::size_t middle = text.size() / 2;
  std::size_t h = text.size();
  h = h * 31 + hash(text.substr(0, kPiece));
  h = h * 31 + hash(text.substr(middle, kPiece));
  return h * 31 + hash(text.substr(text.size() - kPiece));
}

// The same for a row and for the shared row that holds it: the fields in the table's order,
// then the reserved texts.
std::size_t HashOfReserved(std::size_t hash, const auto& reserved, const auto& view) {
  for (const auto& text : reserved) hash = hash * 31 + HashOf(view(text));
  return hash;
}
std::size_t HashOf(const RowRecord& row) {
  std::size_t hash = 0;
  for (const FieldDef& def : kRowFields) {
    hash =
        hash * 31 + (def.IsNumber() ? std::hash<double>{}(row.*def.number) : HashOf(row.*def.text));
  }
  return HashOfReserved(hash, row.reserved,
                        [](const std::u16string& text) { return std::u16string_view(text); });
}
// Has to mix the same values in the same order as the RowRecord overload. If the two drifted
// apart, lookups in rows_ would miss and equal rows would be copied instead of shared.
std::size_t HashOf(const SharedRow& row) {
  std::size_t hash = 0;
  for (const FieldDef& def : kRowFields) {
    const std::size_t at = KindIndex(def);
    hash = hash * 31 +
           (def.IsNumber() ? std::hash<double>{}(row.numbers[at]) : HashOf(*row.texts[at]));
  }
  return HashOfReserved(hash, row.reserved,
                        [](const SharedText& text) { return std::u16string_view(*text); });
}

// Equal numbers, -0 apart from 0.
bool SameNumber(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

// A -0 counts as content here: replacing such a row with the shared empty one would turn it into
// 0.
bool IsEmpty(const RowRecord& row) {
  for (const FieldDef& def : kRowFields) {
    if (def.IsNumber() ? !SameNumber(row.*def.number, 0) : !(row.*def.text).empty()) return false;
  }
  for (const std::u16string& text : row.reserved) {
    if (!text.empty()) return false;
  }
  return true;
}

// Finds the rows and texts of the snapshot taken before by their content: a row at its own slot
// first, and the others only once a row has moved or changed (a sort, an insert, an edit).
class Sharer {
public:
  // Keeps only the raw pointer, so after must outlive the Sharer; null means there is nothing to
  // share with.
  explicit Sharer(const SheetSnapshot* after) : after_(after) {}

  std::shared_ptr<const SharedRow> Row(int k, const RowRecord& row) {
    if (IsEmpty(row)) return EmptyRow();
    // Comparing with the same slot first means that a snapshot of an unchanged sheet never builds
    // either index.
    if (after_ && after_->Slot(k).Holds(row)) return after_->SharedSlot(k);
    IndexRows();
    // After a row is inserted at 5, the old row 5 sits in slot 6: the slot check fails, but its
    // hash leads back to old slot 5. Without a previous snapshot rows_ stays empty, so the loop
    // never touches the null after_.
    const auto [first, last] = rows_.equal_range(HashOf(row));
    for (auto it = first; it != last; ++it) {
      if (after_->Slot(it->second).Holds(row)) return after_->SharedSlot(it->second);
    }
    SharedRow made;
    for (const FieldDef& def : kRowFields) {
      if (def.IsNumber()) {
        made.numbers[KindIndex(def)] = row.*def.number;
      } else {
        // In an edited row only the changed text is new; its other texts are found in the previous
        // snapshot.
        made.texts[KindIndex(def)] = Text(row.*def.text);
      }
    }
    for (std::size_t i = 0; i < row.reserved.size(); ++i) made.reserved[i] = Text(row.reserved[i]);
    return std::make_shared<const SharedRow>(std::move(made));
  }

  SharedText Text(const std::u16string& text) {
    if (text.empty()) return EmptyText();
    IndexTexts();
    const auto [first, last] = texts_.equal_range(HashOf(text));
    for (auto it = first; it != last; ++it) {
      if (SameText(*it->second, text)) return it->second;
    }
    // The new text is not added to the index, so two equal texts that are both new in this
    // snapshot get a copy each.
    return std::make_shared<const std::u16string>(text);
  }

private:
  void IndexRows() {
    if (rowsIndexed_ || !after_) return;
    rowsIndexed_ = true;
    rows_.reserve(RowTable::kSlots);
    for (int k = 0; k < RowTable::kSlots; ++k) {
      // Row returns early for empty rows, so indexing them would only pile up entries under one
      // hash. The address is enough to tell them, as snapshots hold empty rows only as this one
      // object.
      if (after_->SharedSlot(k) != EmptyRow()) rows_.emplace(HashOf(after_->Slot(k)), k);
    }
  }
  void IndexTexts() {
    if (textsIndexed_ || !after_) return;
    textsIndexed_ = true;
    const auto add = [this](const SharedText& text) {
      if (!text->empty()) texts_.emplace(HashOf(*text), text);
    };
    for (int k = 0; k < RowTable::kSlots; ++k) {
      const SharedRow& row = after_->Slot(k);
      for (const SharedText& text : row.texts) add(text);
      for (const SharedText& text : row.reserved) add(text);
    }
  }

  const SheetSnapshot* after_;
  bool rowsIndexed_ = false, textsIndexed_ = false;
  std::unordered_multimap<std::size_t, int> rows_;
  std::unordered_multimap<std::size_t, SharedText> texts_;
};

bool SameRow(const SharedRow& a, const SharedRow& b) {
  const auto same = [](const SharedText& x, const SharedText& y) {
    return x == y || SameText(*x, *y);
  };
  // Snapshots taken one after the other mostly share their rows, so the address often settles it
  // without reading any text.
  if (&a == &b) return true;
  for (std::size_t i = 0; i < a.numbers.size(); ++i) {
    if (!SameNumber(a.numbers[i], b.numbers[i])) return false;
  }
  for (std::size_t i = 0; i < a.texts.size(); ++i) {
    if (!same(a.texts[i], b.texts[i])) return false;
  }
  for (std::size_t i = 0; i < a.reserved.size(); ++i) {
    if (!same(a.reserved[i], b.reserved[i])) return false;
  }
  return true;
}

}  // namespace

// Compares in place, without building a SharedRow from the record; numbers and texts lie in
// separate arrays, each indexed by KindIndex.
bool SharedRow::Holds(const RowRecord& row) const {
  const auto same = [](const SharedText& shared, const std::u16string& text) {
    return SameText(*shared, text);
  };
  for (const FieldDef& def : kRowFields) {
    const std::size_t at = KindIndex(def);
    if (def.IsNumber() ? !SameNumber(numbers[at], row.*def.number)
                       : !same(texts[at], row.*def.text)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < reserved.size(); ++i) {
    if (!same(reserved[i], row.reserved[i])) return false;
  }
  return true;
}

// Copies every text out, so the record can be edited without touching what the snapshots share.
RowRecord SharedRow::Record() const {
  RowRecord row;
  for (const FieldDef& def : kRowFields) {
    if (def.IsNumber()) {
      row.*def.number = numbers[KindIndex(def)];
    } else {
      row.*def.text = *texts[KindIndex(def)];
    }
  }
  for (std::size_t i = 0; i < reserved.size(); ++i) row.reserved[i] = *reserved[i];
  return row;
}

// Every slot and the memo point at something from the start, which lets Slot and SheetMemo
// dereference without a check.
SheetSnapshot::SheetSnapshot() : slots_(RowTable::kSlots, EmptyRow()), sheetMemo_(EmptyText()) {}

RowTable SheetSnapshot::Rows() const {
  std::vector<RowRecord> slots;
  slots.reserve(slots_.size());
  for (const auto& slot : slots_) slots.push_back(slot->Record());
  return RowTable::FromSlots(std::move(slots), count_);
}

bool SheetSnapshot::SameSheet(const SheetSnapshot& other) const {
  if (count_ != other.count_ || blankNumbers != other.blankNumbers ||
      documentTitle != other.documentTitle || geometry_ != other.geometry_ ||
      sortDirections_ != other.sortDirections_ || !SameText(*sheetMemo_, *other.sheetMemo_)) {
    return false;
  }
  // Goes through all the slots rather than count_ rows, so text in a row that is not counted yet
  // also makes two sheets differ.
  for (int k = 0; k < RowTable::kSlots; ++k) {
    if (!SameRow(Slot(k), other.Slot(k))) return false;
  }
  return true;
}

bool SheetSnapshot::operator==(const SheetSnapshot& other) const {
  return currentRow == other.currentRow && rowPicked == other.rowPicked && SameSheet(other);
}

// rowPicked and blankNumbers are not part of SheetState and keep their defaults here; a caller
// that needs them sets them on the result.
SheetSnapshot TakeSnapshot(const SheetState& sheet, int currentRow, const SheetSnapshot* after) {
  SheetSnapshot snapshot;
  Sharer sharer(after);
  for (int k = 0; k < RowTable::kSlots; ++k) {
    snapshot.slots_[static_cast<std::size_t>(k)] = sharer.Row(k, sheet.rows.Slot(k));
  }
  snapshot.count_ = sheet.rows.Count();
  // A sheet memo that changed is typed anew: no row holds it, so none is searched.
  if (after && SameText(after->SheetMemo(), sheet.sheetMemo)) {
    snapshot.sheetMemo_ = after->SharedMemo();
  } else if (!sheet.sheetMemo.empty()) {
    // An empty memo needs no branch of its own: the constructor has already set the shared empty
    // text.
    snapshot.sheetMemo_ = std::make_shared<const std::u16string>(sheet.sheetMemo);
  }
  snapshot.documentTitle = sheet.documentTitle;
  snapshot.geometry_ = sheet.geometry;
  snapshot.sortDirections_ = sheet.sortDirections;
  snapshot.currentRow = currentRow;
  return snapshot;
}

// Leaves currentRow, rowPicked and blankNumbers to the caller, who has to read them from the
// snapshot.
void PutBack(SheetState& sheet, const SheetSnapshot& snapshot) {
  sheet.rows = snapshot.Rows();
  sheet.sheetMemo = snapshot.SheetMemo();
  sheet.documentTitle = snapshot.documentTitle;
  sheet.geometry = snapshot.Geometry();
  sheet.sortDirections = snapshot.SortDirections();
}

}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// A row's fields, described once. Each field is one row of kRowFields: how the grid heads it,
// where it stands in the grid, in a sheet file's row, in a CSV file and on the printed page,
// and the sort key that orders by it. The grid, the sheet file, the printout, the CLI, the rows
// copy, the sort and the sort directions all loop over this table, so a new column is one row
// here, its member in RowRecord, and the decision which of a sheet file's row lines it takes.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/Texts.h"

namespace zabuki {

enum class RowField { Memo1, Memo2, Value };

enum class SortKey { Memo1 = 0, Memo2 = 1, Value = 2 };

// A row's texts that no field is: only a sheet file fills them.
inline constexpr int kReservedTexts = 5;

struct RowRecord {
  std::u16string memo1;
  std::u16string memo2;
  double value = 0;
  // Never shown or edited: a sheet file fills them and saving writes them back.
  std::array<std::u16string, kReservedTexts> reserved;

  // A text field's text, as held; field must be a text.
  const std::u16string& Text(RowField field) const;
  std::u16string& Text(RowField field);
  // The field as the grid, the printout, a CSV file and show give it: a text as held, a number
  // as its NumberText.
  std::u16string Shown(RowField field) const;
  // The same without a copy: a text's own characters, or the number's text made in scratch.
  std::u16string_view Shown(RowField field, std::u16string& scratch) const;
  // A field set from what was typed: a text as it stands, a number by ValueParse.
  void Set(RowField field, std::u16string_view text);
  // Every field emptied: texts empty, numbers 0; the reserved texts stay.
  void ClearFields();

  bool operator==(const RowRecord&) const = default;
};

struct FieldDef {
  RowField field;
  std::u16string_view header;  // the grid's column head, the CSV header, the save reasons' name
  int gridColumn;              // Grid1's column; column 0 holds the row numbers
  SortKey sortKey;
  int fileLine;     // which of a row's lines in a sheet file, from 0; the others are reserved texts
  int csvColumn;    // from 0
  int printColumn;  // from 0, left to right
  // Exactly one is set: the field is a text or a number.
  std::u16string RowRecord::*text = nullptr;
  double RowRecord::*number = nullptr;

  constexpr bool IsNumber() const { return number != nullptr; }
};

inline constexpr std::array<FieldDef, 3> kRowFields{{
    {RowField::Memo1, texts::kMemo1, 1, SortKey::Memo1, 0, 0, 0, &RowRecord::memo1, nullptr},
    {RowField::Memo2, texts::kMemo2, 2, SortKey::Memo2, 1, 1, 1, &RowRecord::memo2, nullptr},
    {RowField::Value, texts::kValue, 3, SortKey::Value, 2, 2, 2, nullptr, &RowRecord::value},
}};
inline constexpr int kRowFieldCount = static_cast<int>(kRowFields.size());

constexpr const FieldDef& Field(RowField field) {
  return kRowFields[static_cast<std::size_t>(field)];
}

// The field a place holds (FieldAt(&FieldDef::csvColumn, 0)), or none.
constexpr const FieldDef* FieldAt(int FieldDef::*place, int at) {
  for (const FieldDef& def : kRowFields)
    if (def.*place == at) return &def;
  return nullptr;
}

constexpr const FieldDef& FieldOf(SortKey key) {
  for (const FieldDef& def : kRowFields)
    if (def.sortKey == key) return def;
  return kRowFields[0];
}

// The fields in the order of a place: FieldsBy(&FieldDef::printColumn) left to right.
constexpr std::array<const FieldDef*, kRowFields.size()> FieldsBy(int FieldDef::*place) {
  std::array<const FieldDef*, kRowFields.size()> order{};
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = &kRowFields[i];
  for (std::size_t i = 1; i < order.size(); ++i)  // few fields: an insertion sort
    for (std::size_t j = i; j > 0 && order[j]->*place < order[j - 1]->*place; --j) {
      const FieldDef* moved = order[j];
      order[j] = order[j - 1];
      order[j - 1] = moved;
    }
  return order;
}

// For records that keep texts and numbers apart: how many fields of a kind there are, and where
// a field stands among those of its kind, from 0, in the table's order.
constexpr int KindCount(bool numbers) {
  int count = 0;
  for (const FieldDef& def : kRowFields) count += def.IsNumber() == numbers ? 1 : 0;
  return count;
}
inline constexpr int kTextFieldCount = KindCount(false);
inline constexpr int kNumberFieldCount = KindCount(true);
constexpr std::size_t KindIndex(const FieldDef& field) {
  std::size_t index = 0;
  for (const FieldDef& def : kRowFields) {
    if (&def == &field) break;
    index += def.IsNumber() == field.IsNumber() ? 1 : 0;
  }
  return index;
}

namespace rowfields {

// Each of first, first + 1, … is the place of exactly one field.
constexpr bool Numbered(int FieldDef::*place, int first) {
  for (int at = first; at < first + kRowFieldCount; ++at) {
    int holders = 0;
    for (const FieldDef& def : kRowFields) holders += def.*place == at ? 1 : 0;
    if (holders != 1) return false;
  }
  return true;
}

constexpr bool Consistent() {
  for (std::size_t i = 0; i < kRowFields.size(); ++i) {
    const FieldDef& def = kRowFields[i];
    if (static_cast<std::size_t>(def.field) != i) return false;  // Field() indexes the table
    if ((def.text == nullptr) == (def.number == nullptr)) return false;
    int keyHolders = 0;
    for (const FieldDef& other : kRowFields) keyHolders += other.sortKey == def.sortKey ? 1 : 0;
    if (keyHolders != 1 || static_cast<int>(def.sortKey) >= kRowFieldCount) return false;
  }
  return Numbered(&FieldDef::gridColumn, 1) && Numbered(&FieldDef::csvColumn, 0) &&
         Numbered(&FieldDef::printColumn, 0);
}

}  // namespace rowfields

static_assert(rowfields::Consistent(),
              "each field has a grid, CSV and print column and a sort key of its own");

}  // namespace zabuki

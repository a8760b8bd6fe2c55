// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/RowFields.h"

#include <cassert>

#include "core/NumberRules.h"

namespace zabuki {

// Reads and writes a row's members through the member pointers in kRowFields, so the code that
// picks a field by RowField names no column. Numbers leave through NumberText and come back
// through ValueParse, so a value shown and then set again can lose digits past the fifteenth.
const std::u16string& RowRecord::Text(RowField field) const {
  const FieldDef& def = Field(field);
  assert(def.text);
  return this->*def.text;
}

std::u16string& RowRecord::Text(RowField field) {
  const FieldDef& def = Field(field);
  assert(def.text);
  return this->*def.text;
}

std::u16string RowRecord::Shown(RowField field) const {
  const FieldDef& def = Field(field);
  return def.IsNumber() ? NumberText(this->*def.number) : this->*def.text;
}

// The view points into this record or into scratch, so it holds only while both stay unchanged.
std::u16string_view RowRecord::Shown(RowField field, std::u16string& scratch) const {
  const FieldDef& def = Field(field);
  if (!def.IsNumber()) return this->*def.text;
  scratch = NumberText(this->*def.number);
  return scratch;
}

void RowRecord::Set(RowField field, std::u16string_view text) {
  const FieldDef& def = Field(field);
  if (def.IsNumber()) {
    // Text without a leading number stores 0: "12a" gives 12, "abc" gives 0.
    this->*def.number = ValueParse(text);
  } else {
    this->*def.text = text;
  }
}

void RowRecord::ClearFields() {
  for (const FieldDef& def : kRowFields) {
    if (def.IsNumber()) {
      this->*def.number = 0;
    } else {
      (this->*def.text).clear();
    }
  }
}

}  // namespace zabuki

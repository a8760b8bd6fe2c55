// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/sheet/LayoutRules.h"

#include "core/NumberRules.h"

namespace zabuki::ui {
namespace {

// Derives the grid's column widths and the next focus from the flags of the shown fields. The
// focus rules walk kEntryOrder, the fields by grid column, and skip hidden ones. No state is kept
// between calls.
constexpr auto kEntryOrder = FieldsBy(&FieldDef::gridColumn);

bool IsShown(const FieldsShown& shown, RowField field) {
  return shown[static_cast<std::size_t>(field)];
}

}  // namespace

std::array<int, kRowFieldCount + 1> ColumnWidths(int gridWidth, const FieldsShown& shown) {
  const double usable = gridWidth - kGridReservedTwips;
  int shares = 0;
  for (const bool one : shown) shares += one ? 1 : 0;
  // With 5645 twips and three fields shown, 5000 / 3 gives 1667 each, one twip over in sum; with
  // none shown the share is 0, which avoids dividing by zero.
  const int share = shares > 0 ? RoundHalfEven(usable / shares) : 0;
  std::array<int, kRowFieldCount + 1> widths{kRowNumberColumnTwips};
  for (const FieldDef& def : kRowFields)
    widths[static_cast<std::size_t>(def.gridColumn)] = IsShown(shown, def.field) ? share : 1;
  return widths;
}

RowField FirstShownField(const FieldsShown& shown) {
  for (const FieldDef* def : kEntryOrder)
    if (IsShown(shown, def->field)) return def->field;
  return kEntryOrder.back()->field;
}

RowField FocusAfterSwitch(RowField switched, const FieldsShown& shown) {
  return IsShown(shown, switched) ? switched : FirstShownField(shown);
}

RowField FocusAfterCommit(RowField committed, const FieldsShown& shown) {
  bool after = false;
  for (const FieldDef* def : kEntryOrder) {
    // Tested before the flag is set, so the committed field is not taken as its own successor.
    if (after && IsShown(shown, def->field)) return def->field;
    after = after || def->field == committed;
  }
  return FirstShownField(shown);
}

bool EndsPass(RowField field) { return kEntryOrder.back()->field == field; }

}  // namespace zabuki::ui

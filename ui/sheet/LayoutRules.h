// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The rules of the main window that depend on which row fields are shown (the memo boxes): the
// grid's column widths and where the focus goes after each change. The entry fields are passed
// through left to right, in the order of the grid's columns; the last one ends the pass.

#include <array>

#include "core/RowFields.h"

namespace zabuki::ui {

inline constexpr int kRowNumberColumnTwips = 300;
// What the grid's width keeps for the row-number column, its borders and the scroll bar.
inline constexpr int kGridReservedTwips = 645;

// Whether each row field is shown, by RowField. A memo box hides its memo's grid column and
// entry field; a field without a box is always shown.
using FieldsShown = std::array<bool, kRowFieldCount>;
// As the window is made: every box ticked.
inline constexpr FieldsShown kAllShown = [] {
  FieldsShown shown{};
  shown.fill(true);
  return shown;
}();

// Widths of the grid's columns in twips, column 0 first, for a grid gridWidth twips wide. A
// hidden field's column keeps 1 twip; the shown ones share the rest, rounded half to even.
std::array<int, kRowFieldCount + 1> ColumnWidths(int gridWidth, const FieldsShown& shown);

// After a layout pass and at the end of a pass: the first entry field that is shown.
RowField FirstShownField(const FieldsShown& shown);
// After a field's box was clicked, with the boxes as they now are: that field when it is shown,
// else the first one shown.
RowField FocusAfterSwitch(RowField switched, const FieldsShown& shown);
// After a commit that does not end the pass: the next entry field shown.
RowField FocusAfterCommit(RowField committed, const FieldsShown& shown);
// Whether a commit of the field ends the pass through the entry fields: the row is done.
bool EndsPass(RowField field);

}  // namespace zabuki::ui

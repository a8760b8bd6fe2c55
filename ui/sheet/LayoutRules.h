// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The rules of the main window that depend on the two memo boxes: the grid's column widths and
// where the focus goes after each change.

#include <array>

namespace zabuki::ui {

inline constexpr int kRowNumberColumnTwips = 300;
// What the grid's width keeps for the row-number column, its borders and the scroll bar.
inline constexpr int kGridReservedTwips = 645;

// Widths of columns 0..3 in twips for a grid gridWidth twips wide. A hidden memo column keeps
// 1 twip; the others share the rest, rounded half to even.
std::array<int, 4> MemoColumnWidths(int gridWidth, bool memo1Shown, bool memo2Shown);

enum class EntryField { Text1, Text2, Text3 };

// After a layout pass and after a number commit: the first entry field that is shown.
EntryField FirstShownField(bool memo1Shown, bool memo2Shown);
// After Check1 (memo = 1) or Check2 (memo = 2) has been clicked, with the boxes as they now are.
EntryField FocusAfterMemoSwitch(int memo, bool memo1Shown, bool memo2Shown);
// After a commit of memo 1 or memo 2.
EntryField FocusAfterMemoCommit(int memo, bool memo2Shown);

}  // namespace zabuki::ui

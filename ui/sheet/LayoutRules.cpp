// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/sheet/LayoutRules.h"

#include "core/NumberRules.h"

namespace zabuki::ui {

std::array<int, 4> MemoColumnWidths(int gridWidth, bool memo1Shown, bool memo2Shown) {
  const double usable = gridWidth - kGridReservedTwips;
  const int shares = 1 + (memo1Shown ? 1 : 0) + (memo2Shown ? 1 : 0);
  const int share = RoundHalfEven(usable / shares);
  return {kRowNumberColumnTwips, memo1Shown ? share : 1, memo2Shown ? share : 1, share};
}

EntryField FirstShownField(bool memo1Shown, bool memo2Shown) {
  if (memo1Shown) return EntryField::Text1;
  if (memo2Shown) return EntryField::Text2;
  return EntryField::Text3;
}

EntryField FocusAfterMemoSwitch(int memo, bool memo1Shown, bool memo2Shown) {
  if (memo == 1) {
    if (memo1Shown) return EntryField::Text1;
    return memo2Shown ? EntryField::Text2 : EntryField::Text3;
  }
  if (memo2Shown) return EntryField::Text2;
  return memo1Shown ? EntryField::Text1 : EntryField::Text3;
}

EntryField FocusAfterMemoCommit(int memo, bool memo2Shown) {
  if (memo == 1 && memo2Shown) return EntryField::Text2;
  return EntryField::Text3;
}

}  // namespace zabuki::ui

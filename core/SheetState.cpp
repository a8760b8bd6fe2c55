// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/SheetState.h"

namespace zabuki {

void ClearSheet(SheetState& state) {
  state.rows.ClearRows();
  state.sheetMemo.clear();
  state.sortDirections = AllDirections(SortDirection::Down);
  state.documentTitle.clear();
}

}  // namespace zabuki

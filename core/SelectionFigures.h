// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The summary labels for a selected range of grid rows.

#include <string>
#include <vector>

namespace zabuki {

struct SelectionFigures {
  bool invalid = false;  // first row 0 or less: the window shows the whole-sheet figures
  std::u16string status, total, average;
  int lastRowRead = 0;  // the last row whose number cell was read, 0 when none
};

// s..e are grid rows (0 header, 1..n data, n + 1 the new row); numberTexts[k - 1] is the text
// shown in row k's number cell.
SelectionFigures ComputeSelectionFigures(int s, int e, int n,
                                         const std::vector<std::u16string>& numberTexts);

}  // namespace zabuki

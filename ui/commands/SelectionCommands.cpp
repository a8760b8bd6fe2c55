// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/commands/SelectionCommands.h"

#include "core/RowTable.h"
#include "core/SelectionFigures.h"
#include "core/SheetState.h"
#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "ui/platform/Platform.h"
#include "ui/widgets/GridView.h"

namespace zabuki::ui::selection {

// Turns the grid's current selection into the status, total and average labels. The figures come
// from the number cells' texts, and an invalid selection gets a message and the whole-sheet
// figures instead of its own.
void ShowStats(const WindowParts& parts) {
  if (parts.sheet.busy) return;
  GridView& grid = parts.grid;
  const GridView::Selection selected = grid.CurrentSelection();
  const SelectionFigures figures = ComputeSelectionFigures(selected.startRow, selected.endRow,
                                                           grid.DataRows(), grid.NumberTexts());
  if (figures.invalid) {
    parts.platform.ShowMessage(parts.controls.window, Q(texts::kInvalidRangeText),
                               Q(texts::kInvalidRangeTitle), kPlainMessage);
    // These figures come from the sheet's rows, not the cell texts, so the labels do not keep an
    // earlier selection's numbers.
    const RowTable& rows = parts.sheet.rows;
    parts.controls.ShowFigures(Q(texts::kAllSelected), Q(TotalText(rows)), Q(AverageText(rows)));
    return;
  }
  parts.controls.ShowFigures(Q(figures.status), Q(figures.total), Q(figures.average));
  // A lastRowRead of 0 leaves the grid without a row to hold.
  if (figures.lastRowRead > 0) grid.HoldSummedRow(figures.lastRowRead);
}

}  // namespace zabuki::ui::selection

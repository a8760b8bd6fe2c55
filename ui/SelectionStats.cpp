/*
 * Shows the figures of the grid's selected rows in the main window's labels. The calculation works
 * on the number texts the grid displays, not on the RowTable; only an invalid selection falls back
 * to the table's whole-sheet total and average, after a message.
 */
#include "ui/SelectionStats.h"

#include "core/RowTable.h"
#include "core/SelectionFigures.h"
#include "core/SheetState.h"
#include "core/Texts.h"
#include "print/qt/QtText.h"
#include "ui/GridView.h"
#include "ui/Platform.h"

namespace zabuki::ui {

void SelectionStats(const WindowParts& parts) {
  // While the sheet is busy the grid's texts and the rows may not match.
  if (parts.sheet.busy) return;
  GridView& grid = parts.grid;
  const GridView::Selection selected = grid.CurrentSelection();
  const SelectionFigures figures = ComputeSelectionFigures(selected.startRow, selected.endRow,
                                                           grid.DataRows(), grid.NumberTexts());
  if (figures.invalid) {
    parts.platform.ShowMessage(parts.controls.window, Q(texts::kInvalidRangeText),
                               Q(texts::kInvalidRangeTitle), kPlainMessage);
    const RowTable& rows = parts.sheet.rows;
    parts.controls.ShowFigures(Q(texts::kAllSelected), Q(TotalText(rows)), Q(AverageText(rows)));
    return;
  }
  parts.controls.ShowFigures(Q(figures.status), Q(figures.total), Q(figures.average));
  // Leaves the current cell in the number column of the last row read; at 0 it stays where it is.
  if (figures.lastRowRead > 0) grid.MoveCurrentCell(figures.lastRowRead, GridView::kNumberColumn);
}

}  // namespace zabuki::ui

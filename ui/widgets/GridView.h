// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Grid1 as the rest of the window sees it: header row 0, data rows 1..n and the always-empty new
// row n + 1, whatever the item view underneath counts from. It mirrors the row table by fixed
// steps; the program's own steps raise neither a cell pick nor a selection change.

#include <QObject>
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "core/RowTable.h"
#include "ui/place/Twips.h"

class QTableWidget;
class QFocusEvent;
class QKeyEvent;
class QModelIndex;

namespace zabuki::ui {

class GridCell;

class GridView : public QObject {
  Q_OBJECT

public:
  // Column 0 holds the row numbers; each row field has the column its FieldDef::gridColumn
  // gives. The current cell stays in the number's column, whose figures a selection sums.
  static constexpr int kRowNumberColumn = 0;
  static constexpr int kNumberColumn = Field(RowField::Value).gridColumn;
  static constexpr int kColumnCount = kRowFieldCount + 1;

  struct Selection {
    int startRow = 0, endRow = 0, endColumn = 0;
  };

  GridView(QTableWidget* table, const Twips& twips);

  // Run once at start-up: the header row and the new row, widths from the grid's width, the
  // current cell on the header row.
  void SetUp();

  int DataRows() const;
  int NewRow() const { return DataRows() + 1; }
  bool IsDataRow(int row) const { return row >= 1 && row <= DataRows(); }

  int CurrentRow() const { return currentRow_; }
  int CurrentColumn() const { return currentColumn_; }
  // Makes the row current and drops the user's highlighted range.
  void SetCurrentRow(int row);
  // Moves the current cell that the commands act on, and leaves the highlighted range and the
  // keyboard's place in the grid as they are: a selection grows from where the user took it.
  void MoveCurrentCell(int row, int column);
  // The selection figures have read the range up to this row: it is the current row, column 3,
  // until the user selects again, whatever the view does with its own current cell meanwhile
  // (a drag moves it under the mouse after the figures have run).
  void HoldSummedRow(int row);
  // Whether the current row is one the user chose (a click, a selection, the keyboard, or
  // an undo that put such a row back) rather than one the program moved to.
  bool CurrentRowPicked() const { return picked_; }
  // The user's pick of the current row, put back.
  void MarkPicked() { picked_ = true; }

  // Row 0 gives the header texts.
  QString CellText(int row, int column) const;
  // What the view is given to draw: the text, or as much of it as the cell could show.
  QString ShownText(int row, int column) const;
  std::vector<std::u16string> NumberTexts() const;
  // The data rows whose number cell is blank, as after a memo appended a row, by row from 1.
  std::bitset<RowTable::kSlots> BlankNumbers() const;
  Selection CurrentSelection() const;

  // How each change of the row table reaches the grid.
  void MirrorAppend(const RowTable& rows, RowField field);  // the append of Text1, Text2, Text3
  void MirrorSetField(const RowTable& rows, int k, RowField field);
  void MirrorInsert(const RowTable& rows, int k);
  void MirrorDelete(const RowTable& rows, int k);
  void RewriteAll(const RowTable& rows);  // after a sort
  void Clear();                           // one removal of row 1 per data row
  // A clear and the loaded rows in one step: the table's cells of the rows both sheets have
  // stay and show the new texts, and only the difference is added or removed.
  void ReplaceRows(const RowTable& rows);
  void BlankNumberCells(const std::bitset<RowTable::kSlots>& rows);  // data rows, from 1

  void SetColumnWidths(const std::array<int, kColumnCount>& twips);
  int WidthTwips() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  // The user picked a cell: a click, or Enter or F2 in the grid.
  void CellPicked();
  void SelectionChanged();

private:
  using Cells = std::array<QString, kColumnCount>;
  void AddRow(int row, const Cells& cells);
  void RemoveRow(int row);
  void BlankRowHeaders(int first, int count);  // table rows, from 0
  void RewriteRow(const RowTable& rows, int row);
  void PlaceCells(int row);  // the table's items of a new data row, which show texts_
  void SetCell(int row, int column, const QString& text);
  void SetCellFromOutside(int row, int column, const QString& text);
  const QString& Text(int row, int column) const {
    return texts_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)];
  }
  // Cells change without a notification each; the view hears of the changed rows at once when
  // the program's step ends.
  void NoteChanged(int firstRow, int lastRow);
  void FlushChanges();
  void ShowCurrent();  // the current cell in the view, with the highlight dropped
  void FollowFocus(const QFocusEvent& event);
  bool PickKey(const QKeyEvent& key);
  void OnCurrentChanged(const QModelIndex& current);
  void OnSelectionChanged();
  void ShowHeldRow();
  void OnClicked(const QModelIndex& index);

  QTableWidget* table_;
  Twips twips_;
  int currentRow_ = 0;
  int currentColumn_ = 0;
  int selectionEndColumn_ = 0;  // where the user's selection ended; reading cells never moves it
  int heldRow_ = 0;             // the last row the figures summed, while their range stands
  bool picked_ = false;
  int quiet_ = 0;                           // > 0 while the program itself changes the grid
  int changedTop_ = 0, changedBottom_ = 0;  // data rows changed and not yet told; 0: none
  // The cell texts of the data rows, row 1 first; the table's items show them. A text either
  // owns its characters or, after a rewrite of all rows, lies in pool_ without owning it; such
  // a text never leaves this class uncopied.
  std::vector<Cells> texts_;
  std::vector<char16_t> pool_;

  friend class QuietGrid;
  friend class GridCell;
};

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Ctrl+C copies the rows selected in the grid as tab-separated lines (memo 1, memo 2, the number
// as the grid shows it), so that a spreadsheet pastes the same table. A pick moves the focus to
// an entry field, so there it copies the rows too, unless the field has text selected: then
// that text, as usual.

#include <QObject>
#include <QString>
#include <span>

class QLineEdit;

namespace zabuki::ui {

class GridView;

// The data rows of the grid's selection; empty when it holds none.
QString SelectedRowsText(const GridView& grid);

class RowsCopy final : public QObject {
public:
  // Watches the grid's view and the fields; must be installed after the fields' key hooks so
  // that it sees Ctrl+C first.
  RowsCopy(const GridView& grid, QObject* gridView, std::span<QLineEdit* const> fields,
           QObject* parent);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  const GridView& grid_;
};

}  // namespace zabuki::ui

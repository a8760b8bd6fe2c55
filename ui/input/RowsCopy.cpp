// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/input/RowsCopy.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "ui/widgets/GridView.h"

namespace zabuki::ui {
namespace {

// A spreadsheet takes a field in quotes when it holds a tab or a line break, or starts with a
// quote; anything else stands as it is.
QString TsvField(const QString& text) {
  // A quote further inside needs no quoting: 5" pipe is returned unchanged, while a text that
  // starts with a quote is wrapped.
  if (!text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r') &&
      !text.startsWith(u'"')) {
    return text;
  }
  QString quoted = text;
  // Inner quotes are doubled before the outer pair is added; the other way round would double the
  // outer pair too. "x" with its quotes becomes """x""".
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

}  // namespace

QString SelectedRowsText(const GridView& grid) {
  const GridView::Selection selected = grid.CurrentSelection();
  const int first = std::max(selected.startRow, 1);
  const int last = std::min(selected.endRow, grid.DataRows());
  QString text;
  // The fields of each row as the grid shows them, left to right.
  constexpr auto kShownOrder = FieldsBy(&FieldDef::gridColumn);
  for (int k = first; k <= last; ++k) {
    for (const FieldDef* def : kShownOrder) {
      if (def != kShownOrder.front()) text += u'\t';
      text += TsvField(grid.CellText(k, def->gridColumn));
    }
    text += u'\n';
  }
  return text;
}

RowsCopy::RowsCopy(const GridView& grid, QObject* gridView, std::span<QLineEdit* const> fields,
                   QObject* parent)
    : QObject(parent), grid_(grid) {
  gridView->installEventFilter(this);
  for (QLineEdit* field : fields) field->installEventFilter(this);
}

bool RowsCopy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress ||
      !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    return QObject::eventFilter(watched, event);
  }
  // The cast gives null for the grid's view, so Ctrl+C there goes straight to the rows.
  if (auto* field = qobject_cast<QLineEdit*>(watched); field && field->hasSelectedText()) {
    field->copy();
    return true;
  }
  const QString rows = SelectedRowsText(grid_);
  // With no data row selected the clipboard keeps what it holds. The key still counts as handled,
  // so no other handler acts on it.
  if (!rows.isEmpty()) QApplication::clipboard()->setText(rows);
  return true;
}

}  // namespace zabuki::ui

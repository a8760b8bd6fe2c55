// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Draws Grid1's number cells: a number is never elided, for a cut number reads as another one.
// One that is too wide for its cell is drawn in a smaller face down to the smallest readable
// one, and below that as "###", as spreadsheets do; its tooltip then tells the whole number.

#include <QStyledItemDelegate>

namespace zabuki::ui {

class NumberCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

private:
  struct Shown {
    QStyleOptionViewItem item;  // with the face and the text to draw
    bool reduced = false;       // not the whole number in the cell's own face
  };
  Shown Fit(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Draws the row numbers of Grid1's narrow first column: never elided, in a smaller face where
// the number would not fit, so that two digits always show and three as fully as the width
// allows.

#include <QStyledItemDelegate>

namespace zabuki::ui {

class RowNumberDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/RowNumberDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

namespace zabuki::ui {
namespace {

// One pixel of room on either side instead of the style's item margins.
constexpr int kPadding = 1;
// Narrower than this, the digits would run into each other: the face gets smaller instead.
constexpr double kNarrowest = 0.7;
constexpr int kSmallestPixelSize = 6;

}  // namespace

void RowNumberDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  QStyleOptionViewItem item(option);
  initStyleOption(&item, index);
  const QString text = item.text;
  item.text.clear();  // the style draws the cell, the number is drawn here
  const QWidget* widget = item.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
  if (text.isEmpty()) return;

  const QRect room = item.rect.adjusted(kPadding, 0, -kPadding, 0);
  const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                           : QPalette::Inactive;
  const QPalette::ColorRole role =
      (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
  painter->save();
  QFont font = item.font;
  int pixels = QFontInfo(font).pixelSize();
  double advance = QFontMetricsF(font).horizontalAdvance(text);
  while (advance * kNarrowest > room.width() && pixels > kSmallestPixelSize) {
    font.setPixelSize(--pixels);
    advance = QFontMetricsF(font).horizontalAdvance(text);
  }
  painter->setFont(font);
  painter->setPen(item.palette.color(group, role));
  // At the smallest face a number wider than the column is cut at its edges, never elided.
  painter->setClipRect(room);
  if (advance <= room.width()) {
    painter->drawText(room, Qt::AlignCenter | Qt::TextSingleLine, text);
  } else {
    // Drawn narrower to fit, at the full height of the face.
    const double scale = room.width() / advance;
    painter->translate(room.left(), room.top());
    painter->scale(scale, 1);
    painter->drawText(QRectF(0, 0, advance, room.height()), Qt::AlignCenter | Qt::TextSingleLine,
                      text);
  }
  painter->restore();
}

}  // namespace zabuki::ui

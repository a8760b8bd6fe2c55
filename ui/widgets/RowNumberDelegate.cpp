// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/RowNumberDelegate.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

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
  if (advance > room.width()) {
    // Narrower to fit, at the full height of the face: a stretch of the face, which every font
    // engine draws (Windows' own draws the glyphs of a scaled painter at their full width).
    font.setStretch(std::max(1, static_cast<int>(100 * room.width() / advance)));
  }
  painter->setFont(font);
  painter->setPen(item.palette.color(group, role));
  // At the smallest face a number wider than the column is cut at its edges, never elided.
  painter->setClipRect(room);
  painter->drawText(room, Qt::AlignCenter | Qt::TextSingleLine, text);
  painter->restore();
}

}  // namespace zabuki::ui

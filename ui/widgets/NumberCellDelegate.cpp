// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/NumberCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include "ui/widgets/FittingFace.h"

namespace zabuki::ui {

// Painting and the tooltip both go by this fit, so the tip appears for the cells whose number is
// drawn reduced.
NumberCellDelegate::Shown NumberCellDelegate::Fit(const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const {
  Shown shown{option};
  QStyleOptionViewItem& item = shown.item;
  initStyleOption(&item, index);
  item.textElideMode = Qt::ElideNone;  // what does not fit is clipped at the cell's edge
  if (item.text.isEmpty()) return shown;
  const QWidget* widget = item.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // The room the style leaves the text: its text rectangle less a margin on either side.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  // With a text rectangle 60 pixels wide and a margin of 3, 54 are left for the digits.
  const int room =
      style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).width() - 2 * margin;
  const auto inRoom = [room](const QFontMetrics&) { return room; };
  const FittingFace number = FitFace(item.font, item.text, inRoom);
  // Judged before item.font is replaced below; afterwards the face would be compared with itself.
  shown.reduced = !number.fits || number.font.pointSizeF() < item.font.pointSizeF();
  if (number.fits) {
    item.font = number.font;
  } else {
    // Fitted anew from the cell's own face, which item.font still holds here.
    item.font = FitFace(item.font, QStringLiteral("###"), inRoom).font;
    item.text = QStringLiteral("###");
  }
  return shown;
}

void NumberCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const Shown shown = Fit(option, index);
  const QWidget* widget = shown.item.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  // The style is called directly: the base class's paint would run initStyleOption again and bring
  // back the full text and face.
  style->drawControl(QStyle::CE_ItemViewItem, &shown.item, painter, widget);
}

bool NumberCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !view) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  if (!Fit(option, index).reduced) {
    // Takes down a tip that may still be open from another cell.
    QToolTip::hideText();
    event->ignore();
    return false;
  }
  // The text comes from the model, since the fitted item may hold "###" instead; the tip closes
  // once the pointer leaves the cell's rectangle.
  QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                     view->visualRect(index));
  return true;
}

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/CaptionFrame.h"

#include <QPainter>

namespace zabuki::ui {

void CaptionFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const int lineY = metrics.height() / 2;
  const int captionLeft = metrics.horizontalAdvance(u'x');
  const QRect caption(captionLeft, 0, metrics.horizontalAdvance(title()) + captionLeft,
                      metrics.height());
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(QRect(0, lineY, width() - 1, height() - 1 - lineY));
  // The caption stands on the frame's own background, over the line.
  painter.fillRect(caption, palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

}  // namespace zabuki::ui

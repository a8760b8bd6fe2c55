// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/FittingFace.h"

#include <QFontMetrics>
#include <algorithm>

namespace zabuki::ui {

FittingFace FitFace(QFont font, const QString& text,
                    const std::function<int(const QFontMetrics&)>& room) {
  // Point sizes round to whole pixels, so each step is measured until the text really fits.
  for (int step = 0; step < 30; ++step) {
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= room(metrics)) return {font, true};
    if (font.pointSizeF() <= kSmallestReadablePoints) break;
    font.setPointSizeF(std::max(kSmallestReadablePoints, font.pointSizeF() * 0.95));
  }
  return {font, false};
}

}  // namespace zabuki::ui

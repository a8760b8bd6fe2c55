// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/place/Twips.h"

#include <QScreen>
#include <cmath>

namespace zabuki::ui {

// Turns twips into whole pixels by a screen's logical DPI, or at 96 DPI when there is no screen.
Twips Twips::ForScreen(const QScreen* screen) {
  if (!screen) return Twips();
  return Twips(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}

int Twips::ToPxX(double twips) const {
  return static_cast<int>(std::lround(twips * dpiX_ / kPerInch));
}

int Twips::ToPxY(double twips) const {
  return static_cast<int>(std::lround(twips * dpiY_ / kPerInch));
}

QRect Twips::ToPx(const TwipsRect& r) const {
  // Left and width are rounded apart: at 96 DPI 7 and 7 twips give 0 and 0, though their sum, 14,
  // gives 1.
  return QRect(ToPxX(r.left), ToPxY(r.top), ToPxX(r.width), ToPxY(r.height));
}

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Every measure of the design is in twips (1440 to the inch). This is the one place that turns
// them into the device-independent pixels Qt places widgets in, by the screen's logical DPI,
// so the window keeps its proportions on any screen.

#include <QRect>

class QScreen;

namespace zabuki::ui {

struct TwipsRect {
  int left = 0, top = 0, width = 0, height = 0;
};

class Twips {
public:
  static constexpr double kPerInch = 1440.0;

  explicit Twips(double dpiX = 96.0, double dpiY = 96.0) : dpiX_(dpiX), dpiY_(dpiY) {}
  static Twips ForScreen(const QScreen* screen);

  int ToPxX(double twips) const;
  int ToPxY(double twips) const;
  double ToTwipsX(int px) const { return px * kPerInch / dpiX_; }
  double ToTwipsY(int px) const { return px * kPerInch / dpiY_; }
  QRect ToPx(const TwipsRect& r) const;

private:
  double dpiX_, dpiY_;
};

}  // namespace zabuki::ui

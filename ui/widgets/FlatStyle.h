// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The style of every control: Fusion's shapes and metrics, but push buttons drawn flat in their
// design colour, so that white, grey and default buttons look as different as their colours are,
// and the current cell of a list framed so that a keyboard user sees where the cursor is.

#include <QProxyStyle>

namespace zabuki::ui {

class FlatStyle : public QProxyStyle {
public:
  FlatStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Light backgrounds and dark text in every role and colour group, whatever the desktop's theme:
// the design's colours are fixed, so the text colours must be too.
QPalette FixedPalette();

}  // namespace zabuki::ui

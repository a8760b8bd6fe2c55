// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/FlatStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace zabuki::ui {

// Draws the panel of a push button as one flat fill with a one-pixel outline and hands every other
// primitive on to Fusion. The colours come from the palette in the style option, so a button given
// its own Button colour keeps it here. FixedPalette builds a palette from a table with one row per
// role.
FlatStyle::FlatStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  if (element != PE_PanelButtonCommand) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // A checked button counts as pressed too, so it stays dark while it is on.
  const bool pressed = option->state & (State_Sunken | State_On);
  const bool focused = option->state & State_HasFocus;
  QColor face = option->palette.color(QPalette::Button);
  // A factor of 120 divides the brightness by 1.2: a grey of 240 becomes 200.
  if (pressed) face = face.darker(120);
  // With a one-pixel pen drawRect reaches one pixel past the rectangle's width and height, so a
  // 100 by 30 button needs 99 by 29 to keep its right and bottom lines inside.
  const QRect outline = option->rect.adjusted(0, 0, -1, -1);
  // The painter is the caller's: the pen set below must not outlast this call.
  painter->save();
  painter->fillRect(option->rect, face);
  painter->setPen(option->palette.color(QPalette::Shadow));
  painter->drawRect(outline);
  if (focused) {
    // The focus as a second line inside the outline, in the highlight colour.
    painter->setPen(option->palette.color(QPalette::Highlight));
    painter->drawRect(outline.adjusted(1, 1, -1, -1));
  }
  painter->restore();
}

QPalette FixedPalette() {
  struct Role {
    QPalette::ColorRole role;
    QRgb colour, disabled;
  };
  // The light colours of a classic desktop.
  const Role roles[] = {
      {QPalette::Window, 0xF0F0F0, 0xF0F0F0},
      {QPalette::WindowText, 0x000000, 0x6D6D6D},
      {QPalette::Base, 0xFFFFFF, 0xF0F0F0},
      {QPalette::AlternateBase, 0xF7F7F7, 0xF7F7F7},
      {QPalette::ToolTipBase, 0xFFFFE1, 0xFFFFE1},
      {QPalette::ToolTipText, 0x000000, 0x000000},
      {QPalette::PlaceholderText, 0x808080, 0x808080},
      {QPalette::Text, 0x000000, 0x6D6D6D},
      {QPalette::Button, 0xF0F0F0, 0xF0F0F0},
      {QPalette::ButtonText, 0x000000, 0x6D6D6D},
      {QPalette::BrightText, 0xFFFFFF, 0xFFFFFF},
      {QPalette::Light, 0xFFFFFF, 0xFFFFFF},
      {QPalette::Midlight, 0xE3E3E3, 0xE3E3E3},
      {QPalette::Mid, 0xA0A0A0, 0xA0A0A0},
      {QPalette::Dark, 0xA0A0A0, 0xA0A0A0},
      {QPalette::Shadow, 0x696969, 0x696969},
      {QPalette::Highlight, 0x0078D7, 0xC0C0C0},
      {QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF},
      {QPalette::Link, 0x0000FF, 0x0000FF},
      {QPalette::LinkVisited, 0x800080, 0x800080},
  };
  QPalette palette;
  for (const Role& r : roles) {
    // Active and Inactive share a colour, so a window looks the same when it loses activation.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      // fromRgb ignores the alpha byte, which the table leaves at zero, and gives an opaque
      // colour.
      palette.setColor(group, r.role, QColor::fromRgb(r.colour));
    }
    palette.setColor(QPalette::Disabled, r.role, QColor::fromRgb(r.disabled));
  }
  return palette;
}

}  // namespace zabuki::ui

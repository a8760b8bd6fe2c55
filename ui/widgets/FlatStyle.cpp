// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/widgets/FlatStyle.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace zabuki::ui {
namespace {

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
  const auto channel = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Fusion marks the current cell with a faint tint of the highlight, and only after a key moved
// the focus, which no keyboard user can find on a selected cell. Instead: a solid frame two
// pixels wide inside the cell, in the text colour or the highlighted text's, whichever stands
// out more from the cell's fill (black on white 21:1, on the selection's blue 4.7:1; WCAG
// asks 3:1 of a focus indicator).
void DrawCellFocus(const QStyleOptionFocusRect& option, QPainter* painter) {
  const QPalette& palette = option.palette;
  const QPalette::ColorGroup group =
      option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  const QColor fill = palette.color(
      group, option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Base);
  const QColor dark = palette.color(group, QPalette::Text);
  const QColor light = palette.color(group, QPalette::HighlightedText);
  const QColor frame = Contrast(dark, fill) >= Contrast(light, fill) ? dark : light;
  const QRect r = option.rect;
  const int w = std::min({2, r.width() / 2, r.height() / 2});
  painter->save();
  painter->fillRect(QRect(r.left(), r.top(), r.width(), w), frame);
  painter->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), frame);
  painter->fillRect(QRect(r.left(), r.top(), w, r.height()), frame);
  painter->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), frame);
  painter->restore();
}

}  // namespace

// Draws the panel of a push button as one flat fill with a one-pixel outline and hands every other
// primitive on to Fusion. The colours come from the palette in the style option, so a button given
// its own Button colour keeps it here. FixedPalette builds a palette from a table with one row per
// role.
FlatStyle::FlatStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  if (element == PE_FrameFocusRect && qobject_cast<const QAbstractItemView*>(widget)) {
    if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option)) {
      DrawCellFocus(*focus, painter);
      return;
    }
  }
  if (element != PE_PanelButtonCommand) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const bool pressed = option->state & (State_Sunken | State_On);
  const bool focused = option->state & State_HasFocus;
  QColor face = option->palette.color(QPalette::Button);
  if (pressed) face = face.darker(120);
  const QRect outline = option->rect.adjusted(0, 0, -1, -1);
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

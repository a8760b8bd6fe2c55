// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Builds a control from its design row: kind, objectName, caption, place, colours, font, and
// what a screen reader announces for it.

#include <cstdint>

#include "ui/design/ControlDef.h"

class QWidget;

namespace zabuki::ui {

QWidget* CreateControl(const ControlDef& def, QWidget* parent, const Twips& twips);

// Fills the widget's background with #RRGGBB (for forms, frames, labels and check boxes).
void SetBackground(QWidget* widget, std::uint32_t rgb);

}  // namespace zabuki::ui

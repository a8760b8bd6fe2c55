// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The design of the main window: every control with its caption, place and look, in twips.

#include <cstdint>
#include <span>

#include "ui/design/ControlDef.h"

namespace zabuki::ui {

inline constexpr int kDesignClientWidth = 6060;
inline constexpr int kDesignClientHeight = 6360;
inline constexpr std::uint32_t kMainBackground = 0xC0FFC0;

// The controls on the window itself, Frame1 among them.
std::span<const ControlDef> MainFormControls();
// The quick calculator's controls, placed within Frame1; they move with it.
std::span<const ControlDef> CalculatorControls();

}  // namespace zabuki::ui

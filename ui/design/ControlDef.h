// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// One row of a window's design table: what a control is, where it stands in twips, how it looks
// and how it follows the window when the window is resized.

#include <cstdint>
#include <string_view>

#include "ui/place/Twips.h"

namespace zabuki::ui {

enum class ControlKind { CheckBox, Label, TextField, Grid, Button, Frame };

// How a layout pass moves or sizes a control; dw and dh are the window's growth over its minimum.
enum class ResizeRule {
  Fixed,
  Widen,             // width + dw
  WidenAndDeepen,    // width + dw, height + dh
  MoveRight,         // left + dw
  MoveDown,          // top + dh
  MoveDownAndWiden,  // top + dh, width + dw
};

inline constexpr std::uint32_t kPlatformColour = 0xFFFFFFFFu;

enum Look : unsigned {
  kPlain = 0,
  kBold = 1u << 0,
  kRightAligned = 1u << 1,
  kSizedToText = 1u << 2,
  kBordered = 1u << 3,
  kWrapped = 1u << 4,
  kTicked = 1u << 5,
  kKeysOnly = 1u << 6,  // a text field that takes text only as its key rules allow
};

struct ControlDef {
  const char* name;
  ControlKind kind;
  std::u16string_view caption;
  TwipsRect place;  // within the client area, or within Frame1 for the calculator's controls
  ResizeRule rule = ResizeRule::Fixed;
  std::uint32_t background = kPlatformColour;  // #RRGGBB
  std::uint32_t foreground = kPlatformColour;
  unsigned look = kPlain;
  // For screen readers: the caption that stands beside a field, or what a label's text is.
  std::u16string_view accessibleName = {};
  std::u16string_view accessibleDescription = {};
};

// The place (in pixels) after a layout pass, for a growth of dw x dh pixels.
QRect Resized(QRect place, ResizeRule rule, int dw, int dh);

}  // namespace zabuki::ui

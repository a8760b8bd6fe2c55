// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The quick calculator in Frame1: the buttons append to the display Text5, "＝" and Enter
// evaluate it, "C" empties it. The display's text is its only state.

#include <QString>

#include "ui/sheet/WindowParts.h"

namespace zabuki::ui::calculator {

void Append(const WindowParts& parts, const QString& text);
void Evaluate(const WindowParts& parts);
void ClearDisplay(const WindowParts& parts);
// Key hook of Text5; true when the key is taken out.
bool DisplayKey(const WindowParts& parts, char16_t ch);

}  // namespace zabuki::ui::calculator

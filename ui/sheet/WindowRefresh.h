// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// What the window shows around the grid after a change of the sheet: the caption, the
// whole-sheet figures and the entry field that takes the focus. The commands and the change
// point both need them.

#include <QString>
#include <optional>
#include <string_view>

#include "ui/sheet/WindowParts.h"

namespace zabuki::ui {

// "【ざぶきのすけ】Ver.1.0", two blanks and the document title, or "新規データ" for none.
QString Caption(std::u16string_view documentTitle);

// The whole-sheet figures, the new row current and the entry fields emptied: the end of every
// command that changes or reorders rows, and the deselect button. A number commit names the
// field the focus goes to: it moves there before the fields are emptied, so that a screen
// reader announces the field instead of taking its emptying for the new focus.
void SummaryRefresh(const WindowParts& parts, std::optional<RowField> focus = std::nullopt);
// Text1 to Text3 emptied, with nothing left for their own undo.
void EmptyEntryFields(const MainControls& controls);

void Focus(const MainControls& controls, RowField field);

}  // namespace zabuki::ui

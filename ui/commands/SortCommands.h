// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once

#include "core/SheetState.h"
#include "ui/sheet/WindowParts.h"

namespace zabuki::ui::sort {

// Command1, Command2, Command3: sort by the key in the direction it names, flip it, rewrite the
// grid and show the whole-sheet figures. Between passes the window repaints, but takes no input
// until the sort has ended.
void SortBy(const WindowParts& parts, SortKey key);

}  // namespace zabuki::ui::sort

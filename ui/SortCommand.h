#pragma once

#include "core/SheetState.h"
#include "ui/WindowParts.h"

namespace zabuki::ui {

// Command1, Command2, Command3: sort by the key in the direction it names, flip it, rewrite the
// grid and show the whole-sheet figures. Between passes the window repaints, but takes no input
// until the sort has ended.
void SortCommand(const WindowParts& parts, SortKey key);

}  // namespace zabuki::ui

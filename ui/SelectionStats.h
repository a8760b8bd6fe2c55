#pragma once

#include "ui/WindowParts.h"

namespace zabuki::ui {

// The grid's selection changed: the status, total and average labels show the selected rows,
// read from the number cells as shown. Does nothing while the sheet is being rebuilt.
void SelectionStats(const WindowParts& parts);

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once

#include "ui/sheet/WindowParts.h"

namespace zabuki::ui::selection {

// The grid's selection changed: the status, total and average labels show the selected rows,
// read from the number cells as shown. Does nothing while the sheet is being rebuilt.
void ShowStats(const WindowParts& parts);

}  // namespace zabuki::ui::selection

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/commands/SortCommands.h"

#include "core/Sort.h"
#include "ui/input/InputHold.h"
#include "ui/platform/BusyPointer.h"
#include "ui/sheet/SheetChange.h"
#include "ui/widgets/GridView.h"

namespace zabuki::ui::sort {

// Sorts the sheet's rows under an input hold and a busy pointer, then commits the change once both
// have been released.
void SortBy(const WindowParts& parts, SortKey key) {
  const int before = parts.grid.CurrentRow();
  {
    const InputHold hold;
    const BusyPointer busy(parts.platform);
    // The callback lets pending events run during the sort, while hold still stands.
    SortByKey(parts.sheet, key, &InputHold::ProcessPendingEvents);
  }
  CommitChange(parts, {ChangeKind::Sort, 0, RowField::Value, before});
}

}  // namespace zabuki::ui::sort

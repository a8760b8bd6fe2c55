/*
 * Runs a sort under a wait cursor and then commits it like other sheet changes.
 */
#include "ui/SortCommand.h"

#include "core/Sort.h"
#include "ui/GridView.h"
#include "ui/InputHold.h"
#include "ui/Platform.h"
#include "ui/SheetChange.h"

namespace zabuki::ui {

void SortCommand(const WindowParts& parts, SortKey key) {
  // Read before the rows are reordered, for CommitChange. The hold ends with the block, before
  // that commit.
  const int before = parts.grid.CurrentRow();
  {
    const InputHold hold;
    parts.platform.SetBusy(true);
    SortByKey(parts.sheet, key, &InputHold::ProcessPendingEvents);
    parts.platform.SetBusy(false);
  }
  CommitChange(parts, {ChangeKind::Sort, 0, RowField::Value, before});
}

}  // namespace zabuki::ui

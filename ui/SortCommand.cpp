#include "SortCommand.h"

#include "EntryFlow.h"
#include "GridView.h"
#include "InputHold.h"
#include "Platform.h"
#include "Sort.h"

namespace zabuki::ui {

void SortCommand(const WindowParts& parts, SortKey key) {
  {
    const InputHold hold;
    parts.platform.SetBusy(true);
    SortByKey(parts.sheet, key, &InputHold::ProcessPendingEvents);
    parts.platform.SetBusy(false);
  }
  parts.grid.RewriteAll(parts.sheet.rows);
  entry::SummaryRefresh(parts);
}

}  // namespace zabuki::ui

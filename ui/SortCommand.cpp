#include "ui/SortCommand.h"

#include "core/Sort.h"
#include "ui/EntryFlow.h"
#include "ui/GridView.h"
#include "ui/InputHold.h"
#include "ui/Platform.h"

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

#include "SortCommand.h"

#include <QCoreApplication>

#include "EntryFlow.h"
#include "GridView.h"
#include "Platform.h"
#include "Sort.h"

namespace zabuki::ui {

void SortCommand(const WindowParts& parts, SortKey key) {
  parts.platform.SetBusy(true);
  SortByKey(parts.sheet, key,
            [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
  parts.platform.SetBusy(false);
  parts.grid.RewriteAll(parts.sheet.rows);
  entry::SummaryRefresh(parts);
}

}  // namespace zabuki::ui

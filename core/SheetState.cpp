#include "core/SheetState.h"

namespace zabuki {

void ClearSheet(SheetState& state) {
  state.busy = true;
  state.rows.ClearRows();
  state.sheetMemo.clear();
  state.sortDirections = {SortDirection::Down, SortDirection::Down, SortDirection::Down};
  state.documentTitle.clear();
  state.busy = false;
}

}  // namespace zabuki

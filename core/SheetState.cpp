#include "core/SheetState.h"

namespace zabuki {

void ClearSheet(SheetState& state) {
  state.rows.ClearRows();
  state.sheetMemo.clear();
  state.sortDirections = {SortDirection::Down, SortDirection::Down, SortDirection::Down};
  state.documentTitle.clear();
}

}  // namespace zabuki

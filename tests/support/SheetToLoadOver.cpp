// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/support/SheetToLoadOver.h"

#include <utility>
#include <vector>

namespace zabuki::test {

// Makes a known sheet and loads a file over it. LoadOver reads the file first and applies the
// content only when the read succeeded, then compares the state with a second, newly built sheet,
// so SheetToLoadOver must give an equal sheet on each call.
SheetState SheetToLoadOver() {
  SheetState s;
  std::vector<RowRecord> rows;
  for (int k = 1; k <= 4; ++k)
    rows.push_back({u"古い" + std::u16string(1, char16_t(u'0' + k)),
                    u"old",
                    k * 1.5,
                    {u"", u"", u"残り", u"", u""}});
  s.rows.ReplaceRows(rows);
  s.rows.DeleteRow(4);  // slot 4 keeps its reserved texts
  s.documentTitle = u"old.123";
  s.sheetMemo = u"前のメモ";
  s.geometry = {u" 1 ", u" 2 ", u" 3 ", u" 4 "};
  s.Direction(SortKey::Memo2) = SortDirection::Up;
  return s;
}

Loaded LoadOver(const std::filesystem::path& path) {
  Loaded loaded{ReadSheetFile(path), SheetToLoadOver()};
  // The content is moved into the sheet: after a successful load, look at state, not at
  // result.content.
  if (loaded.result.Ok()) ApplySheetFile(loaded.state, std::move(loaded.result.content));
  loaded.unchanged = loaded.state == SheetToLoadOver();
  return loaded;
}

}  // namespace zabuki::test

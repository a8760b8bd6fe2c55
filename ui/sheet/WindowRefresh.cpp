// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "ui/sheet/WindowRefresh.h"

#include <QLineEdit>
#include <string>

#include "core/RowTable.h"
#include "core/SheetState.h"
#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "ui/widgets/GridView.h"

namespace zabuki::ui {

QString Caption(std::u16string_view documentTitle) {
  std::u16string caption(texts::kAppTitle);
  caption += u"  ";
  caption += documentTitle.empty() ? texts::kNewSheet : documentTitle;
  return Shown(Q(caption));
}

void SummaryRefresh(const WindowParts& parts) {
  const MainControls& c = parts.controls;
  const RowTable& rows = parts.sheet.rows;
  c.ShowFigures(Q(texts::kAllSelected), Q(TotalText(rows)), Q(AverageText(rows)));
  parts.grid.SetCurrentRow(parts.grid.NewRow());
  c.memo1Field->clear();
  c.memo2Field->clear();
  c.numberField->clear();
}

void Focus(const MainControls& controls, EntryField field) { controls.Field(field)->setFocus(); }

}  // namespace zabuki::ui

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

void SummaryRefresh(const WindowParts& parts, std::optional<RowField> focus) {
  const MainControls& c = parts.controls;
  const RowTable& rows = parts.sheet.rows;
  c.ShowFigures(Q(texts::kAllSelected), Q(TotalText(rows)), Q(AverageText(rows)));
  parts.grid.SetCurrentRow(parts.grid.NewRow());
  if (focus) Focus(c, *focus);
  EmptyEntryFields(c);
}

void EmptyEntryFields(const MainControls& c) {
  // New texts rather than edits: the field's own undo cannot bring back what a commit has taken
  // into the sheet, and has nothing left, so that Ctrl+Z there undoes the sheet.
  for (QLineEdit* field : c.entryFields) field->setText(QString());
}

void Focus(const MainControls& controls, RowField field) { controls.Field(field)->setFocus(); }

}  // namespace zabuki::ui

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Typing rows in through Text1, Text2 and Text3, picking a row from the grid, and the deselect,
// insert and delete buttons. The grid's current row decides what a commit does: a data row is
// changed, the header row or the new row gets a row appended.

#include "core/RowTable.h"
#include "ui/sheet/WindowParts.h"

namespace zabuki::ui::entry {

// The key hook of a row field's entry field; true when the key is taken out and must not reach
// the field.
bool FieldKey(const WindowParts& parts, RowField field, char16_t ch);

void CellPick(const WindowParts& parts);
// The cells of data row k in the three entry fields, as a pick of that row shows them.
void ShowRow(const WindowParts& parts, int k);
void InsertRow(const WindowParts& parts);
void DeleteRow(const WindowParts& parts);

}  // namespace zabuki::ui::entry

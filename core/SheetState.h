// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The open document.

#include <array>
#include <string>

#include "core/RowTable.h"

namespace zabuki {

enum class SortKey { Memo1 = 0, Memo2 = 1, Value = 2 };

// "down": the next sort on the key is ascending; "up" and unset: descending.
enum class SortDirection { Unset, Down, Up };

// Top, Left, Height and Width as read from a sheet file, texts until they are applied.
struct WindowGeometryText {
  std::u16string top, left, height, width;
  bool operator==(const WindowGeometryText&) const = default;
};

struct SheetState {
  RowTable rows;
  std::u16string documentTitle;
  std::u16string sheetMemo;
  WindowGeometryText geometry;
  std::array<SortDirection, 3> sortDirections{SortDirection::Down, SortDirection::Down,
                                              SortDirection::Down};
  bool busy = false;

  SortDirection& Direction(SortKey key) { return sortDirections[static_cast<int>(key)]; }
  bool operator==(const SheetState&) const = default;
};

// The model part of clear all: rows, sheet memo, sort directions, document title.
// The window geometry is kept.
void ClearSheet(SheetState& state);

}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// The open document.

#include <array>
#include <cstddef>
#include <string>

#include "core/RowTable.h"

namespace zabuki {

// "down": the next sort on the key is ascending; "up" and unset: descending.
enum class SortDirection { Unset, Down, Up };

// One direction a sort key, by SortKey.
using SortDirections = std::array<SortDirection, kRowFields.size()>;

constexpr SortDirections AllDirections(SortDirection direction) {
  SortDirections directions{};
  directions.fill(direction);
  return directions;
}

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
  SortDirections sortDirections = AllDirections(SortDirection::Down);
  bool busy = false;

  SortDirection& Direction(SortKey key) { return sortDirections[static_cast<std::size_t>(key)]; }
  bool operator==(const SheetState&) const = default;
};

// The model part of clear all: rows, sheet memo, sort directions, document title.
// The window geometry is kept.
void ClearSheet(SheetState& state);

}  // namespace zabuki

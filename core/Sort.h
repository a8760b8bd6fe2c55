// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

#include "core/SheetState.h"

namespace zabuki {

enum class SortOrder { Ascending, Descending };

// Reorders the data rows by passes of neighbour exchanges until a pass exchanges nothing; rows
// with equal keys keep their order in both directions. afterPass runs after every pass (the
// window lets pending events through there). A text field's key compares UTF-16 units; a number
// compares ShownValue.
void SortRows(RowTable& table, SortKey key, SortOrder order,
              const std::function<void()>& afterPass = {});

// The sort command on the model: picks the order from the key's direction, sorts, flips the
// direction. Returns the order it sorted in.
SortOrder SortByKey(SheetState& state, SortKey key, const std::function<void()>& afterPass = {});

}  // namespace zabuki

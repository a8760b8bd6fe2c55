// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "core/Sort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

#include "core/NumberRules.h"

namespace zabuki {

namespace {

// A row in the passes: the rank of its key in the high half, its index among the data rows in
// the low half. Rows of equal rank never exchange, so of two such rows the one in front always
// has the smaller index: comparing whole entries thus says "out of order" exactly when the
// ranks do.
using Entry = std::uint32_t;
constexpr int kIndexBits = 16;
static_assert(RowTable::kCapacity < (1 << kIndexBits));

// Each key's rank among the distinct keys, counted in the wanted order: equal keys share a rank,
// and a key that has to come later has a greater rank. Comparing two ranks therefore answers
// exactly what comparing the two keys would, and the passes compare integers only.
template <typename Key>
std::vector<Entry> RankedEntries(const std::vector<Key>& keys, SortOrder order) {
  const std::size_t n = keys.size();
  std::vector<Entry> byKey(n);
  std::iota(byKey.begin(), byKey.end(), Entry{0});
  std::sort(byKey.begin(), byKey.end(), [&keys](Entry a, Entry b) { return keys[a] < keys[b]; });
  std::vector<Entry> rank(n);
  Entry r = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && keys[byKey[i - 1]] < keys[byKey[i]]) ++r;
    rank[byKey[i]] = r;
  }
  std::vector<Entry> entries(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Entry wanted = order == SortOrder::Ascending ? rank[i] : r - rank[i];
    entries[i] = (wanted << kIndexBits) | static_cast<Entry>(i);
  }
  return entries;
}

// The passes of neighbour exchanges, over the ranked entries; the whole records move once at
// the end, in the order the passes produced. Returns the slot each position takes its row from.
std::vector<int> ExchangePasses(std::vector<Entry> at, const std::function<void()>& afterPass) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    if (!at.empty()) {
      // The row at position i is held in a register: after an exchange it is the same row that
      // meets the next neighbour, so it is written back only once it stops moving.
      Entry here = at[0];
      for (std::size_t i = 0; i + 1 < at.size(); ++i) {
        const Entry next = at[i + 1];
        exchanged |= here > next;
        at[i] = std::min(here, next);
        here = std::max(here, next);
      }
      at.back() = here;
    }
    if (afterPass) afterPass();
  }
  std::vector<int> slots(at.size());
  constexpr Entry kIndexMask = (Entry{1} << kIndexBits) - 1;
  for (std::size_t i = 0; i < at.size(); ++i) {
    slots[i] = static_cast<int>(at[i] & kIndexMask) + 1;  // rows start at slot 1
  }
  return slots;
}

}  // namespace

void SortRows(RowTable& table, SortKey key, SortOrder order,
              const std::function<void()>& afterPass) {
  const int n = table.Count();
  const FieldDef& field = FieldOf(key);
  std::vector<Entry> entries;
  if (field.IsNumber()) {
    // ShownValue is read back from digits, so it is never NaN and the doubles order totally.
    std::vector<double> keys;
    keys.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) keys.push_back(ShownValue(table.Slot(k).*field.number));
    entries = RankedEntries(keys, order);
  } else {
    // UTF-16 code units compare by their unsigned values, shorter prefix first.
    std::vector<std::u16string_view> keys;
    keys.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) keys.push_back(table.Slot(k).*field.text);
    entries = RankedEntries(keys, order);
  }
  table.Reorder(ExchangePasses(std::move(entries), afterPass));
}

SortOrder SortByKey(SheetState& state, SortKey key, const std::function<void()>& afterPass) {
  SortDirection& direction = state.Direction(key);
  SortOrder order = direction == SortDirection::Down ? SortOrder::Ascending : SortOrder::Descending;
  SortRows(state.rows, key, order, afterPass);
  direction = order == SortOrder::Ascending ? SortDirection::Up : SortDirection::Down;
  return order;
}

}  // namespace zabuki

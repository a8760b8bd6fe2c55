#include "Sort.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "NumberRules.h"

namespace zabuki {

namespace {

// The passes of neighbour exchanges, run over the keys and the slot numbers only; the whole
// records move once at the end, in the order the passes produced.
template <typename Key>
std::vector<int> ExchangePasses(std::vector<Key> keys, SortOrder order,
                                const std::function<void()>& afterPass) {
  std::vector<int> slots(keys.size());
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<int>(i) + 1;
  auto outOfOrder = [order](const Key& a, const Key& b) {
    return order == SortOrder::Ascending ? b < a : a < b;
  };
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
      if (outOfOrder(keys[i], keys[i + 1])) {
        std::swap(keys[i], keys[i + 1]);
        std::swap(slots[i], slots[i + 1]);
        exchanged = true;
      }
    }
    if (afterPass) afterPass();
  }
  return slots;
}

}  // namespace

void SortRows(RowTable& table, SortKey key, SortOrder order,
              const std::function<void()>& afterPass) {
  const int n = table.count();
  std::vector<int> slots;
  if (key == SortKey::Value) {
    std::vector<double> keys;
    for (int k = 1; k <= n; ++k) keys.push_back(ShownValue(table.slot(k).value));
    slots = ExchangePasses(std::move(keys), order, afterPass);
  } else {
    // UTF-16 code units compare by their unsigned values, shorter prefix first.
    std::vector<std::u16string> keys;
    for (int k = 1; k <= n; ++k) {
      keys.push_back(key == SortKey::Memo1 ? table.slot(k).memo1 : table.slot(k).memo2);
    }
    slots = ExchangePasses(std::move(keys), order, afterPass);
  }
  table.Reorder(slots);
}

SortOrder SortByKey(SheetState& state, SortKey key, const std::function<void()>& afterPass) {
  SortDirection& direction = state.direction(key);
  SortOrder order = direction == SortDirection::Down ? SortOrder::Ascending : SortOrder::Descending;
  SortRows(state.rows, key, order, afterPass);
  direction = order == SortOrder::Ascending ? SortDirection::Up : SortDirection::Down;
  return order;
}

}  // namespace zabuki

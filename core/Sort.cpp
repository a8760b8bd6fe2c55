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
std::vector<int> ExchangePasses(const std::vector<Key>& keys, SortOrder order,
                                const std::function<void()>& afterPass) {
  // at[i] is the index into keys of the row now at position i.
  std::vector<int> at(keys.size());
  for (std::size_t i = 0; i < at.size(); ++i) at[i] = static_cast<int>(i);
  auto outOfOrder = [&keys, order](int a, int b) {
    const Key& ka = keys[static_cast<std::size_t>(a)];
    const Key& kb = keys[static_cast<std::size_t>(b)];
    return order == SortOrder::Ascending ? kb < ka : ka < kb;
  };
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
      if (outOfOrder(at[i], at[i + 1])) {
        std::swap(at[i], at[i + 1]);
        exchanged = true;
      }
    }
    if (afterPass) afterPass();
  }
  for (int& slot : at) ++slot;  // rows start at slot 1
  return at;
}

}  // namespace

void SortRows(RowTable& table, SortKey key, SortOrder order,
              const std::function<void()>& afterPass) {
  const int n = table.count();
  std::vector<int> slots;
  if (key == SortKey::Value) {
    std::vector<double> keys;
    for (int k = 1; k <= n; ++k) keys.push_back(ShownValue(table.slot(k).value));
    slots = ExchangePasses(keys, order, afterPass);
  } else {
    // UTF-16 code units compare by their unsigned values, shorter prefix first.
    std::vector<std::u16string> keys;
    for (int k = 1; k <= n; ++k) {
      keys.push_back(key == SortKey::Memo1 ? table.slot(k).memo1 : table.slot(k).memo2);
    }
    slots = ExchangePasses(keys, order, afterPass);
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

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The worst-case sort of a full sheet against std::stable_sort of the same records by the same
// key (for the value key, by the stored value: the floor does not pay for the shown value). Not a
// test: prints the medians and the ratios.
//
// usage: zabuki_sort_bench [ROUNDS]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Interleaved.h"
#include "core/NumberRules.h"
#include "core/Sort.h"

namespace {

using namespace zabuki;

// 301 rows whose keys all differ, in ascending order of every key: a descending sort then has
// to move every row, which is the most passes there can be.
std::vector<RowRecord> AscendingRows() {
  std::vector<RowRecord> rows(RowTable::kCapacity);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::u16string number =
        u"000" + std::u16string(1, static_cast<char16_t>(u'0' + i / 100)) +
        static_cast<char16_t>(u'0' + i / 10 % 10) + static_cast<char16_t>(u'0' + i % 10);
    rows[i].memo1 = u"交通費 " + number;
    rows[i].memo2 = u"2026年12月のﾒﾓ～" + number;
    rows[i].value = static_cast<double>(i) * 1.25 - 100;
    rows[i].reserved[0] = u"RESERVED";
  }
  return rows;
}

RowTable Table(std::vector<RowRecord> rows) {
  RowTable t;
  t.ReplaceRows(std::move(rows));
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
  const std::vector<RowRecord> ascending = AscendingRows();
  const RowTable ascendingTable = Table(ascending);

  RowTable table;
  std::vector<RowRecord> records;
  int passes = 0;
  auto prepareTable = [&] {
    table = ascendingTable;
    passes = 0;
  };
  auto prepareRecords = [&] { records = ascending; };
  auto sortRows = [&](SortKey key) {
    return [&, key] { SortRows(table, key, SortOrder::Descending, [&] { ++passes; }); };
  };
  const std::vector<bench::Case> cases = {
      {"std::stable_sort by memo 1, descending", prepareRecords,
       [&] {
         std::stable_sort(records.begin(), records.end(),
                          [](const RowRecord& a, const RowRecord& b) { return b.memo1 < a.memo1; });
       }},
      {"SortRows by memo 1, descending", prepareTable, sortRows(SortKey::Memo1)},
      {"std::stable_sort by value, descending", prepareRecords,
       [&] {
         std::stable_sort(records.begin(), records.end(),
                          [](const RowRecord& a, const RowRecord& b) { return b.value < a.value; });
       }},
      {"SortRows by value, descending", prepareTable, sortRows(SortKey::Value)},
  };
  std::printf("%d rounds, %d rows in ascending order sorted descending\n", rounds,
              RowTable::kCapacity);
  const std::vector<double> m = bench::InterleavedMedians(rounds, cases);
  std::printf("  passes per sort: %d\n", passes);
  bool met = bench::ReportRatio("memo sort against std::stable_sort", m[1], m[0], 3.0);
  // For scale only: the value sort also pays for the shown value of every row.
  std::printf("  %-44s %6.2fx\n", "value sort against std::stable_sort", m[3] / m[2]);
  return met ? 0 : 1;
}

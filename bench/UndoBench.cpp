// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// What the undo history costs, as the window keeps it: a snapshot after every command, each
// taken after the one before. For a sheet of 300 short rows and for the same sheet with a
// 1 MiB memo in one row, 150 commands of one kind (sorts, numbers typed into the big row,
// inserts and deletes): the heap the history holds afterwards against one copy of the sheet,
// and the time of a snapshot against a plain copy of the rows (what a step cost when each step
// was a whole copy). Linux: glibc's count of the heap in use. Not a test: prints the figures.
//
// usage: zabuki_undo_bench [ROUNDS]

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/Interleaved.h"
#include "core/SheetState.h"
#include "core/Sort.h"
#include "core/UndoHistory.h"

namespace {

using namespace zabuki;

// The small blocks and the large ones, which glibc maps on their own.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

SheetState Sheet(bool bigMemo) {
  std::vector<RowRecord> rows(RowTable::kEditLimit);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].memo1 = u"交通費 " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
    rows[i].memo2 = u"ﾒﾓ " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
    rows[i].value = static_cast<double>(i) * 1.25;
  }
  if (bigMemo) rows[0].memo1 = std::u16string(std::size_t{1} << 20, u'あ');
  SheetState sheet;
  sheet.rows.ReplaceRows(std::move(rows));
  return sheet;
}

struct Command {
  const char* name;
  std::function<void(SheetState&, int)> run;  // the i-th command of the run
};

const Command kCommands[] = {
    {"sorts",
     [](SheetState& s, int i) {
       const SortKey key =
           i % 3 == 0 ? SortKey::Memo1 : (i % 3 == 1 ? SortKey::Memo2 : SortKey::Value);
       SortRows(s.rows, key, i % 2 == 0 ? SortOrder::Ascending : SortOrder::Descending, [] {});
     }},
    {"numbers into the big row",
     [](SheetState& s, int i) {
       for (int k = 1; k <= s.rows.Count(); ++k) {
         if (s.rows.Slot(k).memo1.size() > 1000 || k == s.rows.Count()) {
           s.rows.SetRowField(k, static_cast<double>(i));
           return;
         }
       }
     }},
    {"inserts and deletes",
     [](SheetState& s, int i) {
       // Around the big row, which stays in row 1.
       if (i % 2 == 0) {
         (void)s.rows.DeleteRow(2 + i % 7);
       } else {
         (void)s.rows.InsertBlankRow(2 + i % 5);
       }
     }},
};

// The heap one history holds after 150 commands, past its depth of 100 steps.
std::size_t HistoryBytes(const SheetState& start, const Command& command) {
  SheetState sheet = start;
  const std::size_t before = HeapInUse();
  {
    UndoHistory history;
    SheetSnapshot last = TakeSnapshot(sheet, 0);
    for (int i = 0; i < 150; ++i) {
      command.run(sheet, i);
      SheetSnapshot now = TakeSnapshot(sheet, 0, &last);
      history.Record(std::move(last));
      last = std::move(now);
    }
    const std::size_t held = HeapInUse() - before;
    return held;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
  bool met = true;
  for (const bool bigMemo : {false, true}) {
    const SheetState start = Sheet(bigMemo);
    const char* sheetName = bigMemo ? "300 rows, one with a 1 MiB memo" : "300 short rows";
    std::size_t copyBytes = 0;
    {
      const std::size_t before = HeapInUse();
      const RowTable copy = start.rows;
      copyBytes = HeapInUse() - before;
    }
    std::printf("%s: one copy of the rows holds %.1f KiB\n", sheetName, copyBytes / 1024.0);
    for (const Command& command : kCommands) {
      const std::size_t bytes = HistoryBytes(start, command);
      std::printf("  after 150 %-28s the history holds %9.1f KiB\n", command.name, bytes / 1024.0);
      const std::string what = std::string("history after ") + command.name;
      met &= bench::ReportRatio(what, static_cast<double>(bytes), static_cast<double>(copyBytes),
                                bigMemo ? 1.5 : 10.0);
    }

    // A snapshot after a sort moved every row, against the whole copy a step used to be.
    SheetState sorted = start;
    SortRows(sorted.rows, SortKey::Value, SortOrder::Descending, [] {});
    const SheetSnapshot last = TakeSnapshot(start, 0);
    std::optional<RowTable> copy;
    const std::vector<bench::Case> cases = {
        {"a new copy of the rows", {}, [&] { copy.emplace(sorted.rows); }},
        {"a snapshot after a sort", {}, [&] { (void)TakeSnapshot(sorted, 0, &last); }},
        {"a snapshot after nothing changed", {}, [&] { (void)TakeSnapshot(start, 0, &last); }},
    };
    const std::vector<double> m = bench::InterleavedMedians(rounds, cases);
    // Slower than the copy where the rows are short, a few tens of microseconds: the price of
    // finding every moved row again, paid once a command.
    met &= bench::ReportRatio("snapshot after a sort against a copy", m[1], m[0],
                              bigMemo ? 2.0 : 12.0);
  }
  return met ? 0 : 1;
}

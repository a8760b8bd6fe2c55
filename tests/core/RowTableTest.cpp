// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "core/RowTable.h"
#include "core/SheetState.h"

namespace zabuki {
namespace {

// Checks the edits of the row table, the totals drawn from it and the clearing of a whole sheet.
// Small helpers build a table from memos or with a given number of rows and turn the row order
// back into one string, so a test can state the outcome of an edit as text like "_XYZ". Rows count
// from 1, and the position just after the last one is the new row, which takes neither an insert
// nor a delete.
RowTable Table(std::initializer_list<std::u16string> memos) {
  RowTable t;
  for (const auto& m : memos) t.AppendRow(RowField::Memo1, m);
  return t;
}

// An empty first memo shows as "_", so that a blank row is visible in the result and cannot vanish
// from it.
std::u16string Memos(const RowTable& t) {
  std::u16string out;
  for (int k = 1; k <= t.Count(); ++k) out += (t.Slot(k).memo1.empty() ? u"_" : t.Slot(k).memo1);
  return out;
}

// Goes through ReplaceRows because AppendRow stops at 300 rows and the tests need 301. Each value
// equals its row number, so a moved row can be told from its value.
RowTable Filled(int n) {
  RowTable t;
  std::vector<RowRecord> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) rows[static_cast<std::size_t>(i)].value = i + 1;
  t.ReplaceRows(rows);
  return t;
}

TEST(RowTable, AppendFillsTheChosenFieldOnly) {
  RowTable t;
  EditResult r = t.AppendRow(RowField::Memo2, u" b ");
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.row, 1);
  EXPECT_EQ(t.Slot(1).memo1, u"");
  EXPECT_EQ(t.Slot(1).memo2, u" b ");  // kept exactly as typed
  EXPECT_EQ(t.Slot(1).value, 0);
  t.SetRowField(1, 12.5);
  t.SetRowField(1, RowField::Memo1, u"a");
  EXPECT_EQ(t.Slot(1).memo1, u"a");
  EXPECT_EQ(t.Slot(1).value, 12.5);
  // The overload for a number appends a row too and reports its position, here 2.
  EXPECT_EQ(t.AppendRow(3.0).row, 2);
  EXPECT_EQ(t.Count(), 2);
}

TEST(RowTable, InsertAndDeleteMoveWholeRecords) {
  RowTable t = Table({u"X", u"Y", u"Z"});
  // Each edit works on its own copy, so every one starts from the same three rows.
  RowTable at1 = t, at3 = t;
  ASSERT_TRUE(at1.InsertBlankRow(1).Ok());
  EXPECT_EQ(Memos(at1), u"_XYZ");
  ASSERT_TRUE(at3.InsertBlankRow(3).Ok());
  EXPECT_EQ(Memos(at3), u"XY_Z");

  RowTable del = t;
  ASSERT_TRUE(del.DeleteRow(2).Ok());
  EXPECT_EQ(Memos(del), u"XZ");
  // The slot after the last row can still be read, and the delete must leave it equal to a fresh
  // record; otherwise the old Z would show up again there.
  EXPECT_EQ(del.Slot(3), RowRecord{});

  RowTable one = Table({u"A"});
  ASSERT_TRUE(one.DeleteRow(1).Ok());
  EXPECT_EQ(one.Count(), 0);
  EXPECT_EQ(one.Slot(1), RowRecord{});
}

TEST(RowTable, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    RowTable table;
    int position;
    bool insert;
    Refusal expected;
  };
  // The position is judged before the room: 301 in a full table gives NoRowToInsertAt, while 5 in
  // the same table gives Full.
  const Case cases[] = {
      {"insert at the new row", Table({u"X"}), 2, true, Refusal::NoRowToInsertAt},
      {"insert at row 0", Table({u"X"}), 0, true, Refusal::NoRowToInsertAt},
      {"insert at the new row of a full table", Filled(300), 301, true, Refusal::NoRowToInsertAt},
      {"insert into a full table", Filled(300), 5, true, Refusal::Full},
      {"delete on an empty table", RowTable{}, 1, false, Refusal::NoRowToDelete},
      {"delete at the new row", Table({u"X"}), 2, false, Refusal::NoRowToDelete},
      {"delete at row 0", Table({u"X"}), 0, false, Refusal::NoRowToDelete},
  };
  for (const auto& c : cases) {
    RowTable t = c.table;
    EditResult r = c.insert ? t.InsertBlankRow(c.position) : t.DeleteRow(c.position);
    EXPECT_EQ(r.refusal, c.expected) << c.name;
    // Compares the whole table with the copy it came from, so a refusal that had already moved a
    // row would be noticed.
    EXPECT_EQ(t, c.table) << c.name;
  }
  EXPECT_EQ(RefusalText(Refusal::Full), u"これ以上行を追加できません。");
  EXPECT_EQ(RefusalText(Refusal::NoRowToInsertAt), u"そこには行を挿入できません");
  EXPECT_EQ(RefusalText(Refusal::NoRowToDelete), u"その行は削除できません");
}

TEST(RowTable, EditLimitIs300AndAFileMayBringIn301) {
  RowTable full = Filled(300);
  RowTable before = full;
  EXPECT_EQ(full.AppendRow(RowField::Memo1, u"x").refusal, Refusal::Full);
  EXPECT_EQ(full.AppendRow(1.0).refusal, Refusal::Full);
  EXPECT_EQ(full, before);
  EXPECT_TRUE(full.DeleteRow(300).Ok());

  // With 301 rows the first delete leaves 300, which still counts as full. Only the second one,
  // down to 299, makes room for one more.
  RowTable t = Filled(301);
  EXPECT_EQ(t.Count(), 301);
  EXPECT_EQ(t.Slot(301).value, 301);
  EXPECT_EQ(t.AppendRow(1.0).refusal, Refusal::Full);
  EXPECT_EQ(t.InsertBlankRow(1).refusal, Refusal::Full);
  ASSERT_TRUE(t.DeleteRow(1).Ok());
  EXPECT_EQ(t.AppendRow(1.0).refusal, Refusal::Full);
  EXPECT_EQ(t.InsertBlankRow(1).refusal, Refusal::Full);
  ASSERT_TRUE(t.DeleteRow(1).Ok());
  EXPECT_TRUE(t.AppendRow(1.0).Ok());
  EXPECT_EQ(t.Count(), 300);
}

TEST(RowTable, ReservedTextsStayInTheirSlot) {
  RowRecord kept;
  // Only memo1 and the third reserved text are set, so the test can tell which part of the record
  // an edit clears and which it leaves.
  kept.memo1 = u"A";
  kept.reserved = {u"", u"", u"r3", u"", u""};
  RowTable t;
  t.ReplaceRows({kept});
  ASSERT_TRUE(t.DeleteRow(1).Ok());
  EXPECT_EQ(t.Slot(1).reserved[2], u"r3");  // a cleared slot keeps its reserved texts
  ASSERT_TRUE(t.AppendRow(RowField::Memo1, u"new").Ok());
  EXPECT_EQ(t.Slot(1).memo1, u"new");
  // The append reuses the slot the delete had cleared, so the new row inherits the reserved text
  // that stayed there.
  EXPECT_EQ(t.Slot(1).reserved[2], u"r3");

  // An inserted blank row takes the reserved texts of the row now below it.
  ASSERT_TRUE(t.InsertBlankRow(1).Ok());
  EXPECT_EQ(t.Slot(1).memo1, u"");
  EXPECT_EQ(t.Slot(1).reserved[2], u"r3");
  EXPECT_EQ(t.Slot(2).memo1, u"new");
  EXPECT_EQ(t.Slot(2).reserved[2], u"r3");
}

TEST(Totals, SumInRowOrderAndAverageOnlyWhenTheTotalIsNotZero) {
  struct Case {
    std::vector<double> values;
    std::u16string total, average;
  };
  // A total of 0 gives an average of 0 without a division, which also covers the table with no
  // rows. The third case is 70 / 3 at 15 digits. In the last one the sum overflows to infinity,
  // and the average of infinity shows the same word.
  const Case cases[] = {
      {{}, u"0", u"0"},
      {{5, -5}, u"0", u"0"},
      {{10, 20, 40}, u"70", u"23.3333333333333"},
      {{0.1, 0.2}, u"0.3", u"0.15"},
      // In row order 1 is lost in 1e16 before -1e16 takes it away again; any other order or a
      // compensated sum gives 1.
      {{1, 1e16, -1e16}, u"0", u"0"},
      {{1.7976931348623157e308, 1.7976931348623157e308}, u"オーバーフロー", u"オーバーフロー"},
  };
  for (const auto& c : cases) {
    RowTable t;
    for (double v : c.values) t.AppendRow(v);
    EXPECT_EQ(TotalText(t), c.total);
    EXPECT_EQ(AverageText(t), c.average);
  }
}

TEST(SheetState, ClearSheetResetsAllButTheGeometry) {
  SheetState s;
  s.rows = Table({u"X", u"Y"});
  s.sheetMemo = u"memo";
  s.documentTitle = u"a.123";
  s.geometry = {u" 1 ", u" 2 ", u" 3 ", u" 4 "};
  // None of the three starts as Down, so finding Down in each afterwards proves that the clearing
  // set them.
  s.sortDirections = {SortDirection::Unset, SortDirection::Up, SortDirection::Unset};
  ClearSheet(s);
  EXPECT_EQ(s.rows.Count(), 0);
  EXPECT_EQ(s.rows.Slot(1), RowRecord{});
  EXPECT_EQ(s.sheetMemo, u"");
  EXPECT_EQ(s.documentTitle, u"");
  // The geometry texts, blanks included, must outlive the clearing.
  EXPECT_EQ(s.geometry, (WindowGeometryText{u" 1 ", u" 2 ", u" 3 ", u" 4 "}));
  for (auto d : s.sortDirections) EXPECT_EQ(d, SortDirection::Down);
  EXPECT_FALSE(s.busy);
}

}  // namespace
}  // namespace zabuki

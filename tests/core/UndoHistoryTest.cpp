// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/UndoHistory.h"

namespace zabuki {
namespace {

// A sheet told apart by its memo; the current row counts the commands that made it.
SheetSnapshot Named(char16_t name, int row) {
  SheetState sheet;
  sheet.sheetMemo = std::u16string(1, name);
  return TakeSnapshot(sheet, row);
}

// One row of the table below. Steps run from a sheet named 0, and shown gets one letter per step,
// even for an undo or redo that finds nothing.
struct Script {
  const char* name;
  std::u16string steps;  // a letter: a command leaves that sheet; U: undo; R: redo
  std::u16string shown;  // the memo of each sheet after each step
  std::size_t undoSteps, redoSteps;
};

class UndoScript : public ::testing::TestWithParam<Script> {};

TEST_P(UndoScript, PutsBackTheSheetsInOrder) {
  const Script& script = GetParam();
  UndoHistory history;
  SheetSnapshot now = Named(u'0', 0);
  std::u16string shown;
  int commands = 0;
  for (char16_t step : script.steps) {
    if (step == u'U' || step == u'R') {
      const bool undo = step == u'U';
      std::optional<SheetSnapshot> back = undo ? history.Undo(now) : history.Redo(now);
      if (back) now = std::move(*back);
    } else {
      history.Record(now);
      now = Named(step, ++commands);
    }
    shown += now.SheetMemo();
  }
  EXPECT_EQ(shown, script.shown);
  EXPECT_EQ(history.UndoSteps(), script.undoSteps);
  EXPECT_EQ(history.RedoSteps(), script.redoSteps);
  EXPECT_EQ(history.CanUndo(), script.undoSteps > 0);
  EXPECT_EQ(history.CanRedo(), script.redoSteps > 0);
}

// Traced for "abUcU": a and b record sheets 0 and a, U returns to a and keeps b for redo, c
// records a again and drops b, and the last U returns to a. Sheet 0 is left to undo and c to redo.
const Script kScripts[] = {
    {"nothing to undo", u"U", u"0", 0, 0},
    {"nothing to redo", u"R", u"0", 0, 0},
    {"one command back and forth", u"aURUR", u"a0a0a", 1, 0},
    {"back to the start", u"abcUUU", u"abcba0", 0, 3},
    {"past the start stays there", u"abUUU", u"aba00", 0, 2},
    {"redo all of it", u"abcUUURRR", u"abcba0abc", 3, 0},
    {"redo past the end stays", u"aURR", u"a0aa", 1, 0},
    {"a new command drops the redo steps", u"abcUUdR", u"abcbadd", 2, 0},
    {"undo after a new command", u"abUcU", u"abaca", 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Scripts, UndoScript, ::testing::ValuesIn(kScripts), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // GoogleTest accepts only letters, digits and underscores here, so two names that differ just
    // in punctuation would clash. The cast matters because isalnum is undefined for negative char
    // values.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST(UndoHistory, KeepsTheNewestStepsUpToItsDepth) {
  for (const std::size_t depth : {std::size_t{1}, std::size_t{3}, UndoHistory::kDepth}) {
    UndoHistory history(depth);
    SheetSnapshot now = Named(u'a', 0);
    // Fifty commands more than fit, so the oldest steps have to be dropped at every depth tried.
    const int commands = static_cast<int>(depth) + 50;
    for (int i = 1; i <= commands; ++i) {
      history.Record(now);
      // The memo stays the same throughout; the row number tells the sheets apart. With depth 3,
      // 53 commands leave sheets 50, 51 and 52, and the third undo gives 50.
      now = Named(u'a', i);
    }
    ASSERT_EQ(history.UndoSteps(), depth);
    for (std::size_t i = 0; i < depth; ++i) {
      std::optional<SheetSnapshot> back = history.Undo(now);
      ASSERT_TRUE(back);
      now = std::move(*back);
    }
    // The oldest sheet still there is the one depth commands back.
    EXPECT_EQ(now.currentRow, commands - static_cast<int>(depth)) << "depth " << depth;
    EXPECT_FALSE(history.Undo(now));
    // The undo that found nothing must not add a redo step.
    EXPECT_EQ(history.RedoSteps(), depth);
  }
}

TEST(UndoHistory, ASaveRetitlesTheStepsOfItsDocumentOnly) {
  UndoHistory history;
  const auto titled = [](std::u16string title, int row) {
    SheetSnapshot s;
    s.documentTitle = std::move(title);
    s.currentRow = row;
    return s;
  };
  history.Record(titled(u"other.123", 1));  // before an Open of a.123
  history.Record(titled(u"a.123", 2));
  history.Record(titled(u"a.123", 3));
  // Leaves steps on both sides before the retitling: rows 1 and 2 to undo, row 4 to redo.
  std::optional<SheetSnapshot> back = history.Undo(titled(u"a.123", 4));
  ASSERT_TRUE(back);
  history.Retitle(u"a.123", u"b.123");
  std::u16string titles;
  // The sheet in hand is outside the history, so the test gives it the new title itself.
  SheetSnapshot now = titled(u"b.123", 3);
  // Runs until no step is left. It passes row 2 under its new title, then row 1, whose other title
  // must be untouched.
  while (std::optional<SheetSnapshot> step = history.Undo(now)) {
    now = std::move(*step);
    titles += now.documentTitle + u' ';
  }
  EXPECT_EQ(titles, u"b.123 other.123 ");
  std::optional<SheetSnapshot> again = history.Redo(now);
  ASSERT_TRUE(again);
  // The sheet just brought back is the current one for the next redo, so three calls go through
  // rows 2, 3 and 4.
  again = history.Redo(std::move(*again));
  ASSERT_TRUE(again);
  again = history.Redo(std::move(*again));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->documentTitle, u"b.123");  // the step redone after the Save
  EXPECT_EQ(again->currentRow, 4);
}

TEST(UndoHistory, ASnapshotPutsBackEverythingARowCommandChanges) {
  SheetState sheet;
  std::vector<RowRecord> rows(3);
  rows[0] = {u"a", u"b", 1.5, {u"r1", u"", u"", u"", u"r5"}};
  rows[2].reserved[2] = u"kept";
  sheet.rows.ReplaceRows(rows);
  sheet.rows.DeleteRow(3);  // a slot past the count that still holds a reserved text
  sheet.sheetMemo = u"memo";
  sheet.documentTitle = u"a.123";
  sheet.geometry = {u"1", u"2", u"3", u"4"};
  sheet.sortDirections = {SortDirection::Up, SortDirection::Unset, SortDirection::Down};
  const SheetSnapshot snapshot = TakeSnapshot(sheet, 2);
  EXPECT_EQ(snapshot.currentRow, 2);

  SheetState other;
  other.busy = true;
  other.rows.AppendRow(7);
  PutBack(other, snapshot);
  EXPECT_TRUE(other.busy);  // the command that runs the undo owns the flag
  other.busy = false;
  EXPECT_EQ(other, sheet);
  // Taken after another snapshot, it shares that one's texts and still puts back the same.
  const SheetSnapshot again = TakeSnapshot(sheet, 2, &snapshot);
  EXPECT_EQ(again, snapshot);
  other = {};
  PutBack(other, again);
  EXPECT_EQ(other, sheet);
}

// A step keeps what changed: the texts and rows equal to those of the snapshot before are that
// snapshot's, whether they stayed in their slot, moved (sort, insert, delete) or went into a row
// that changed otherwise.
TEST(SheetSnapshot, SharesWhatDidNotChangeWithTheSnapshotBefore) {
  const std::u16string big(1 << 20, u'x');
  const auto sheetOf = [](std::vector<RowRecord> rows, std::u16string memo) {
    SheetState sheet;
    sheet.rows.ReplaceRows(std::move(rows));
    sheet.sheetMemo = std::move(memo);
    return sheet;
  };
  const SheetState first =
      sheetOf({{big, u"b", 1, {}}, {u"c", u"d", 2, {}}, {u"e", big + u"!", 3, {}}}, big);
  const SheetSnapshot before = TakeSnapshot(first, 1);
  const struct {
    const char* name;
    std::function<void(SheetState&)> change;
    int bigRow;      // the row that holds the big memo 1 afterwards
    bool sameRow;    // whether that row is shared whole
    int changedRow;  // a row that holds a new row after the change; 0: none
  } cases[] = {
      {"nothing", [](SheetState&) {}, 1, true, 0},
      {"a sort",
       [](SheetState& s) {
         s.rows.Reorder({3, 2, 1});
       },
       3, true, 0},
      {"an insert", [](SheetState& s) { (void)s.rows.InsertBlankRow(1); }, 2, true, 0},
      {"a delete", [](SheetState& s) { (void)s.rows.DeleteRow(2); }, 1, true, 0},
      {"the number of the big row", [](SheetState& s) { s.rows.SetRowField(1, 9.0); }, 1, false, 1},
      {"the sheet memo", [](SheetState& s) { s.sheetMemo = u"m"; }, 1, true, 0},
  };
  for (const auto& c : cases) {
    SheetState sheet = first;
    c.change(sheet);
    const SheetSnapshot after = TakeSnapshot(sheet, 1, &before);
    const SharedRow& row = after.Slot(c.bigRow);
    EXPECT_EQ(row.Text(RowField::Memo1), before.Slot(1).Text(RowField::Memo1))
        << c.name << ": the big memo is copied";
    EXPECT_EQ(after.SharedSlot(c.bigRow) == before.SharedSlot(1), c.sameRow) << c.name;
    if (c.changedRow > 0) {
      EXPECT_EQ(after.Slot(c.changedRow).Number(RowField::Value), 9) << c.name;
    }
    if (sheet.sheetMemo == first.sheetMemo) {
      EXPECT_EQ(after.SharedMemo(), before.SharedMemo()) << c.name;
    }
    EXPECT_EQ(after.Rows(), sheet.rows) << c.name;
    EXPECT_EQ(after.SameSheet(before), sheet == first) << c.name;
  }
  // The memo of row 3 differs from the big one by its last character: a text of its own.
  EXPECT_NE(before.Slot(3).Text(RowField::Memo2), before.Slot(1).Text(RowField::Memo1));
  EXPECT_EQ(*before.Slot(3).Text(RowField::Memo2), big + u"!");
}

}  // namespace
}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "core/SelectionFigures.h"

namespace zabuki {
namespace {

// Checks the status text, total and average computed for a selected range of rows.
// ComputeSelectionFigures gets the first and last selected row, the number of rows and the cells'
// texts; the texts are numbers spelled out, as the sums are made from what is shown.
const std::vector<std::u16string> kTens = {u"10", u"20", u"30", u"40", u"50"};

TEST(SelectionFigures, RangesOfASheetOfFiveRows) {
  struct Case {
    int s, e;
    std::u16string status, total, average;
    int lastRowRead;
  };
  // With five rows, row 6 is the new row. A range that runs into it is cut back: 4 to 6 becomes 4
  // to 5, 40 + 50 = 90, average 45. Selecting it alone reads nothing, so lastRowRead is 0.
  const Case cases[] = {
      {2, 4, u" 2～ 4行を選択中", u"90", u"30", 4},
      {4, 6, u" 4～ 5行を選択中", u"90", u"45", 5},  // the new row is left out
      {5, 6, u" 5～ 5行を選択中", u"50", u"50", 5},
      {6, 6, u"新規行を選択中", u"0", u"0", 0},
      {3, 3, u" 3～ 3行を選択中", u"30", u"30", 3},
      {1, 5, u" 1～ 5行を選択中", u"150", u"30", 5},
  };
  for (const auto& c : cases) {
    SelectionFigures f = ComputeSelectionFigures(c.s, c.e, 5, kTens);
    EXPECT_FALSE(f.invalid);
    EXPECT_EQ(f.status, c.status) << c.s << ".." << c.e;
    EXPECT_EQ(f.total, c.total) << c.s << ".." << c.e;
    EXPECT_EQ(f.average, c.average) << c.s << ".." << c.e;
    EXPECT_EQ(f.lastRowRead, c.lastRowRead) << c.s << ".." << c.e;
  }
}

TEST(SelectionFigures, EdgeCases) {
  EXPECT_TRUE(ComputeSelectionFigures(0, 3, 5, kTens).invalid);
  EXPECT_TRUE(ComputeSelectionFigures(-1, 0, 5, kTens).invalid);

  SelectionFigures empty = ComputeSelectionFigures(1, 1, 0, {});
  EXPECT_EQ(empty.status, u"新規行を選択中");
  EXPECT_EQ(empty.total, u"0");
  EXPECT_EQ(empty.average, u"0");

  SelectionFigures cancel = ComputeSelectionFigures(1, 2, 2, {u"5", u"-5"});
  EXPECT_EQ(cancel.total, u"0");
  EXPECT_EQ(cancel.average, u"0");

  // The cells' texts are summed as shown; an empty number cell counts 0.
  SelectionFigures shown = ComputeSelectionFigures(1, 3, 3, {u"0.333333333333333", u"", u"1E+15"});
  EXPECT_EQ(shown.total, u"1E+15");
  // The empty cell adds nothing but still counts as a row: the sum, about 1E+15, is divided by 3,
  // not 2.
  EXPECT_EQ(shown.average, u"333333333333333");
  EXPECT_EQ(ComputeSelectionFigures(10, 12, 12, std::vector<std::u16string>(12, u"1")).status,
            u" 10～ 12行を選択中");
}

}  // namespace
}  // namespace zabuki

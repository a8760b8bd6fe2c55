// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Numbers at the edges of the double and 32-bit ranges: totals that overflow, column widths
// beyond 32 bits, and digit strings hundreds of characters long typed into the number field
// (Text3) or the calculator display (Text5). The program keeps running and shows a clear text.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "calc/QuickCalc.h"
#include "core/NumberRules.h"
#include "core/RowTable.h"
#include "core/SelectionFigures.h"
#include "core/Utf.h"
#include "sheetfile/SheetFile.h"

namespace zabuki::hardening {
namespace {

const std::u16string kNines400(400, u'9');
const std::u16string kTiny400 = u"0." + std::u16string(398, u'0') + u"1";
const std::u16string kOverflow = u"オーバーフロー";
const std::u16string kLargest = u"1.79769313486232E+308";  // DBL_MAX as NumberText shows it

struct Totals {
  const char* name;
  std::vector<double> values;
  std::u16string total, average;            // of the whole sheet
  std::u16string rangeTotal, rangeAverage;  // of all rows selected, read from the number cells
};

void PrintTo(const Totals& c, std::ostream* out) { *out << c.name; }

class OverflowingTotals : public ::testing::TestWithParam<Totals> {};

TEST_P(OverflowingTotals, ShowOverflowInsteadOfANumber) {
  const Totals& c = GetParam();
  RowTable rows;
  std::vector<std::u16string> cells;
  for (double v : c.values) {
    ASSERT_TRUE(rows.AppendRow(v).Ok());
    cells.push_back(NumberText(v));
  }
  EXPECT_EQ(TotalText(rows), c.total);
  EXPECT_EQ(AverageText(rows), c.average);

  // The same rows selected in the grid: the figures come from the number cells.
  const int n = static_cast<int>(c.values.size());
  const SelectionFigures figures = ComputeSelectionFigures(1, n, n, cells);
  EXPECT_FALSE(figures.invalid);
  EXPECT_EQ(figures.total, c.rangeTotal);
  EXPECT_EQ(figures.average, c.rangeAverage);
}

INSTANTIATE_TEST_SUITE_P(
    NumberEdges, OverflowingTotals,
    ::testing::Values(
        Totals{"TwoLargest", {DBL_MAX, DBL_MAX}, kOverflow, kOverflow, kOverflow, kOverflow},
        Totals{"TwoLargestNegative",
               {-DBL_MAX, -DBL_MAX},
               u"-" + kOverflow,
               u"-" + kOverflow,
               u"-" + kOverflow,
               u"-" + kOverflow},
        // Summed in row order: once past the range, later rows cannot bring the total back.
        Totals{"OverflowThenBack",
               {DBL_MAX, DBL_MAX, -DBL_MAX},
               kOverflow,
               kOverflow,
               kOverflow,
               kOverflow},
        Totals{"BackBeforeOverflow",
               {DBL_MAX, -DBL_MAX, DBL_MAX},
               kLargest,
               u"5.99231044954105E+307",
               kLargest,
               u"5.99231044954105E+307"},
        // A cell shows half the range rounded up at 15 digits; two of them overflow.
        Totals{"HalfTheRangeTwice",
               {DBL_MAX / 2, DBL_MAX / 2},
               kLargest,
               u"8.98846567431158E+307",
               kOverflow,
               kOverflow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberEdges, OverflowingRowsOfAFileAreWrittenAndReadBackAlike) {
  // 400 nines typed into the number field stand at the largest double; saved and opened again,
  // the rows are the same and so is the overflowing total.
  RowTable rows;
  rows.AppendRow(ValueParse(kNines400));
  rows.AppendRow(ValueParse(u"1e999"));
  ASSERT_EQ(rows.Slot(1).value, DBL_MAX);
  std::string bytes;
  ASSERT_TRUE(FormatSheetFile({}, u"", rows, bytes).ok);
  const ReadResult read = ParseSheetFile(bytes);
  ASSERT_TRUE(read.Ok()) << ToUtf8(read.reason);
  SheetState state;
  ApplySheetFile(state, read.content);
  EXPECT_EQ(state.rows, rows);
  EXPECT_EQ(TotalText(state.rows), u"オーバーフロー");
}

struct Rounding {
  double value;
  std::int32_t expected;
};

TEST(NumberEdges, RoundHalfEvenBeyondThirtyTwoBitsClamps) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const Rounding cases[] = {
      {2147483646.5, 2147483646},  // the last half inside the range still goes to even
      {-2147483647.5, kMin},
      {2147483647.0, kMax},
      {2147483647.5, kMax},
      {2147483648.0, kMax},
      {3e9, kMax},
      {-2147483648.5, kMin},
      {-3e9, kMin},
      {1e300, kMax},
      {DBL_MAX, kMax},
      {-DBL_MAX, kMin},
      {HUGE_VAL, kMax},
      {-HUGE_VAL, kMin},
      {std::nan(""), 0},
  };
  for (const Rounding& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(NumberEdges, LongDigitStringsParseToTheNearestOrTheLargestDouble) {
  EXPECT_EQ(ValueParse(kNines400), DBL_MAX);
  EXPECT_EQ(ValueParse(u"-" + kNines400), -DBL_MAX);
  EXPECT_EQ(ValueParse(u"1" + std::u16string(308, u'0')), 1e308);
  EXPECT_EQ(ValueParse(kTiny400), 0);
  EXPECT_EQ(ValueParse(u"0." + std::u16string(400, u'3')), 1.0 / 3);
  // 400 digits whose value is small: the digits after the fifteenth still round correctly.
  EXPECT_EQ(ValueParse(u"1." + std::u16string(398, u'0') + u"1"), 1.0);
  EXPECT_EQ(ValueParse(u"0.1" + std::u16string(398, u'0') + u"1e1"), 1.0);
}

struct LongCalc {
  const char* name;
  std::u16string expression;
  CalcFailure failure;
  double shown;  // the result's ShownValue when it does not fail
};

void PrintTo(const LongCalc& c, std::ostream* out) { *out << c.name; }

class LongCalcs : public ::testing::TestWithParam<LongCalc> {};

TEST_P(LongCalcs, GiveAReadableResultOrAMessage) {
  const LongCalc& c = GetParam();
  const CalcResult r = QuickCalc(c.expression);
  EXPECT_EQ(r.failure, c.failure);
  if (r.Ok()) {
    const double back = ValueParse(r.text);
    EXPECT_TRUE(std::isfinite(back)) << ToUtf8(r.text);
    EXPECT_EQ(back, c.shown) << ToUtf8(r.text);
  } else {
    EXPECT_FALSE(CalcFailureText(r.failure).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    NumberEdges, LongCalcs,
    ::testing::Values(
        // No double holds 400 nines: whatever the operation, the operand fails as an overflow.
        LongCalc{"LargestPlusOne", kNines400 + u"+1", CalcFailure::NotFinite, 0},
        LongCalc{"LargestTimesTwo", kNines400 + u"*2", CalcFailure::NotFinite, 0},
        LongCalc{"LargestPlusLargest", kNines400 + u"+" + kNines400, CalcFailure::NotFinite, 0},
        LongCalc{"LargestMinusLargest", kNines400 + u"-1e999", CalcFailure::NotFinite, 0},
        LongCalc{"OneOverLargest", u"1/" + kNines400, CalcFailure::NotFinite, 0},
        // The largest double itself, written out in 309 digits, is an operand like any other.
        LongCalc{"LargestDoublePlusZero", u"17976931348623157" + std::u16string(292, u'0') + u"+0",
                 CalcFailure::None, DBL_MAX},
        LongCalc{"OverflowTextTimesTwo", u"オーバーフロー*2", CalcFailure::NotFinite, 0},
        LongCalc{"TinyPlusOne", kTiny400 + u"+1", CalcFailure::None, 1},
        LongCalc{"OverTiny", u"5/" + kTiny400, CalcFailure::DivisionByZero, 0},
        // The overflow text pasted from a label: its "-" is an operator.
        LongCalc{"OverflowTextPasted", u"-オーバーフロー+1", CalcFailure::TooManyOperators, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zabuki::hardening

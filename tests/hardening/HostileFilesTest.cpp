// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Hostile sheet files read by the rules, and nothing crashes; those that must be refused are in
// the table of tests/support/RefusedFiles, run by tests/sheetfile. The big ones are in
// tests/hardening-linux, read in a child process that also gives their peak memory.

#include <gtest/gtest.h>

#include <cfloat>

#include "core/NumberRules.h"
#include "core/Utf.h"
#include "tests/support/Files.h"
#include "tests/support/SheetText.h"
#include "tests/support/SheetToLoadOver.h"

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

const std::string kDigits400 = "1" + std::string(399, '0');

const std::string kRow = Row(u"a", u"b", " 1 ");

Loaded LoadBytes(std::string_view bytes) {
  ScratchFolder dir;
  WriteBytes(dir / "hostile.123", bytes);
  return LoadOver(dir / "hostile.123");
}

SheetState ExpectRead(const Loaded& loaded) {
  EXPECT_TRUE(loaded.result.Ok()) << ToUtf8(loaded.result.reason);
  return loaded.state;
}

TEST(HostileFiles, LineBreaksAndBadBytesWhereTheReaderThrowsTheLineAway) {
  // Line 7: a lead byte, then a lone CR. In a value line a CR ends the number.
  const std::string bytes = WithLine(Head(), 7, "\x8a\r") + Row(u"a", u"b", " 5\r7 ");
  const SheetState state = ExpectRead(LoadBytes(bytes));
  ASSERT_EQ(state.rows.Count(), 1);
  EXPECT_EQ(state.rows.Slot(1).value, 5);
}

TEST(HostileFiles, NulBytesInsideTextsAreKept) {
  const std::u16string nul(1, u'\0');
  std::string bytes = Head(u"a" + nul + u"b") + Line(nul) + Line(u"x" + nul + nul + u"y") +
                      std::string(" 1\0 2 \r\n", 8) + Line(nul + u"予備") + "\r\n\r\n\r\n\r\n";
  const SheetState state = ExpectRead(LoadBytes(bytes));
  EXPECT_EQ(state.sheetMemo, u"a" + nul + u"b");
  ASSERT_EQ(state.rows.Count(), 1);
  const RowRecord& row = state.rows.Slot(1);
  EXPECT_EQ(row.memo1, nul);
  EXPECT_EQ(row.memo2, u"x" + nul + nul + u"y");
  EXPECT_EQ(row.value, 1);  // a NUL ends the number
  EXPECT_EQ(row.reserved[0], nul + u"予備");

  // And they are written back as they were.
  std::string written;
  ASSERT_TRUE(FormatSheetFile({}, state.sheetMemo, state.rows, written).ok);
  const ReadResult again = ParseSheetFile(written);
  ASSERT_TRUE(again.Ok());
  EXPECT_EQ(again.content.sheetMemo, state.sheetMemo);
  EXPECT_EQ(again.content.rows[0], row);
}

struct NumberLine {
  const char* name;
  std::string text;
  double value;                  // as a value line
  std::optional<float> measure;  // as a window measure, when it is applied
};

void PrintTo(const NumberLine& c, std::ostream* out) { *out << c.name; }

const NumberLine kNumberLines[] = {
    {"FourHundredDigits", kDigits400, DBL_MAX, std::nullopt},
    {"FourHundredNines", std::string(400, '9'), DBL_MAX, std::nullopt},
    {"FourHundredNinesNegative", "-" + std::string(400, '9'), -DBL_MAX, std::nullopt},
    {"FourHundredDigitFraction", "0." + std::string(398, '0') + "1", 0, 0.0f},
    {"FourHundredDigitThird", " 0." + std::string(400, '3') + " ", 1.0 / 3, 1.0f / 3},
    {"OneE999", " 1e999 ", DBL_MAX, std::nullopt},
    {"MinusOneE999", "-1e999 ", -DBL_MAX, std::nullopt},
    {"OneEMinus999", " 1e-999 ", 0, 0.0f},
    {"Nan", "nan", 0, std::nullopt},
    {"Inf", "inf", 0, std::nullopt},
    {"MinusInf", "-inf", 0, std::nullopt},
    {"Infinity", " Infinity ", 0, std::nullopt},
    {"HexFloat", " 0x1p3 ", 0, std::nullopt},
};

class NumberLines : public ::testing::TestWithParam<NumberLine> {};

TEST_P(NumberLines, ReadAsValueLinesByTheNumberRule) {
  const NumberLine& c = GetParam();
  const SheetState state =
      ExpectRead(LoadBytes(Head() + Row(u"a", u"b", c.text) + Row(u"c", u"d", c.text)));
  ASSERT_EQ(state.rows.Count(), 2);
  EXPECT_EQ(state.rows.Slot(1).value, c.value);
  EXPECT_EQ(state.rows.Slot(2).value, c.value);
}

TEST_P(NumberLines, ReadAsWindowMeasuresKeepTheirTextUntilApplied) {
  const NumberLine& c = GetParam();
  std::string bytes = Head() + kRow;
  for (int line = 2; line <= 5; ++line) bytes = WithLine(bytes, line, c.text);
  const SheetState state = ExpectRead(LoadBytes(bytes));
  const std::u16string text = FromUtf8(c.text);
  EXPECT_EQ(state.geometry, (WindowGeometryText{text, text, text, text}));
  EXPECT_EQ(CoerceNumber(text), c.measure);
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, NumberLines, ::testing::ValuesIn(kNumberLines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zabuki::hardening

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "core/NumberRules.h"

namespace zabuki {
namespace {

// Pins the number rules with tables of inputs and exact expected results, in both directions
// between text and floating-point values. ValueParse reads leniently and yields a number for
// whatever it gets, while CoerceNumber takes the whole text or nothing. NumberText gives the shown
// form and FileNumberText the one with a sign place and a trailing blank; the tests tie them
// together by reading written text back. The C library's %G serves as an outside reference for the
// rounding, and the remaining tests cover byte widths, rounding to integers and padding.
struct ParseCase {
  std::u16string text;
  double expected;
};

// Blanks, tabs and line feeds are skipped even inside a number, so " 1 2 3 " is 123 and a minus
// may stand apart from its digits. The first character that does not fit ends the number: "1.2.3"
// gives 1.2 and "1,000" gives 1. An exponent without digits is dropped, so "1e+" is 1, and text
// with no leading number is 0.
TEST(ValueParse, ReadsTheLeadingNumber) {
  const ParseCase cases[] = {
      {u"12abc", 12},
      {u"abc", 0},
      {u"", 0},
      {u"-", 0},
      {u".", 0},
      {u"-.", 0},
      {u" 1 2 3 ", 123},
      {u"1.2.3", 1.2},
      {u"-.5", -0.5},
      {u" 123.5 ", 123.5},
      {u"1.5E+20", 1.5e20},
      {u"2e3", 2000},
      {u"1,000", 1},
      {u"+7", 7},
      {u"\t-\n4", -4},
      {u"1e", 1},
      {u"1e+", 1},
      {u"3E-2x", 0.03},
      {u"5.", 5},
      {u"5.e2", 500},
      {u" 5 ", 5},
      {u"-2.5 ", -2.5},
      {u"007", 7},
      {u"１２", 0},
      {u"&H10", 0},
      {u"1E-05", 1e-5},
      {u"e5", 0},
      // A carriage return is no blank: it ends the number like any other character.
      {u"\r5", 0},
      {u"12\r3", 12},
      {u"5\r\n", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValueParse(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

// Too large a number becomes the largest double with its sign, not infinity. A zero mantissa stays
// 0 however large the exponent is, so the exponent alone must not decide.
TEST(ValueParse, BeyondTheDoubleRangeSaturatesOrGivesZero) {
  const double max = std::numeric_limits<double>::max();
  EXPECT_EQ(ValueParse(u"1e999"), max);
  EXPECT_EQ(ValueParse(u"-1e999"), -max);
  EXPECT_EQ(ValueParse(u"1e-999"), 0);
  EXPECT_EQ(ValueParse(u"0.000e99999999999999999999"), 0);
  EXPECT_EQ(ValueParse(std::u16string(400, u'9')), max);
  EXPECT_EQ(ValueParse(u"0." + std::u16string(400, u'0') + u"1"), 0);
  EXPECT_EQ(ValueParse(u"nan"), 0);
  EXPECT_EQ(ValueParse(u"inf"), 0);
}

TEST(BeyondDoubleRange, TellsTheNumbersNumberTextCannotWrite) {
  const std::u16string nines309(309, u'9');
  // The largest double written out in full, and one more in its last place.
  const std::u16string largest =
      u"17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
      u"86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
      u"45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
      u"168738177180919299881250404026184124858368";
  struct Case {
    std::u16string text;
    bool beyond;
  };
  // The limit is the largest double rounded to 15 digits, not the double itself:
  // 1.79769313486232E+308 lies slightly above it and still passes, while 1.797693134862321E+308,
  // one more in the sixteenth digit, is beyond. The overflow word counts when it leads the text,
  // after blanks or a minus; in the last case 12 has already been read as the number. Numbers too
  // small for a double are not beyond.
  const Case cases[] = {
      {u"1e400", true},
      {u"-1e400", true},
      {u" 1 e 3 0 9 ", true},
      {nines309, true},
      {u"1" + std::u16string(309, u'0'), true},  // 310 digits
      {u"1.797693134862321E+308", true},
      {u"18E+307", true},
      {u"オーバーフロー", true},
      {u"-オーバーフロー", true},
      {u" オーバーフロー*2", true},
      {largest, false},
      {u"1.79769313486232E+308", false},  // the largest double as NumberText writes it
      {u"-1.79769313486232E+308", false},
      {u"179769313486232" + std::u16string(294, u'0'), false},
      {u"1e308", false},
      {u"1e-400", false},
      {u"0e99999", false},
      {u"0." + std::u16string(400, u'0') + u"1", false},
      {u"", false},
      {u"abc", false},
      {u"12オーバーフロー", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BeyondDoubleRange(c.text), c.beyond) << std::string(c.text.begin(), c.text.end());
  }
  EXPECT_EQ(ValueParse(largest), std::numeric_limits<double>::max());
  EXPECT_EQ(NumberText(ValueParse(largest)), u"1.79769313486232E+308");
}

struct TextCase {
  double value;
  std::u16string expected;
};

// The plain form holds from 0.0001 up to 15 digits before the point; outside that the exponent
// form takes over with at least two exponent digits. The choice is made after rounding, which is
// why 999999999999999.9 turns into 1E+15. Negative zero loses its sign, and infinity becomes a
// word that BeyondDoubleRange recognises.
TEST(NumberText, DoubleHasFifteenSignificantDigits) {
  const TextCase cases[] = {
      {0, u"0"},
      {-0.0, u"0"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {100, u"100"},
      {-0.25, u"-0.25"},
      {123456789012345.0, u"123456789012345"},
      {1e15, u"1E+15"},
      {999999999999999.9, u"1E+15"},  // rounding carries into the exponent form
      {1.5e20, u"1.5E+20"},
      {1.23456789012345678e17, u"1.23456789012346E+17"},
      {0.1 + 0.2, u"0.3"},
      {0.0001, u"0.0001"},
      {0.00001, u"1E-05"},
      {-1.25e-7, u"-1.25E-07"},
      {1e-300, u"1E-300"},
      {70, u"70"},
      {23.333333333333332, u"23.3333333333333"},
      {std::numeric_limits<double>::infinity(), u"オーバーフロー"},
      {-std::numeric_limits<double>::infinity(), u"-オーバーフロー"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.expected) << c.value;
}

// The f suffix picks the single overload. At seven digits the switch comes earlier: 10000000 has
// eight digits and is written 1E+07.
TEST(NumberText, SingleHasSevenSignificantDigits) {
  EXPECT_EQ(NumberText(1234567.8f), u"1234568");
  EXPECT_EQ(NumberText(1380.0f), u"1380");
  EXPECT_EQ(NumberText(-350.0f), u"-350");
  EXPECT_EQ(NumberText(10000000.0f), u"1E+07");
  EXPECT_EQ(NumberText(0.1f), u"0.1");
}

// The C library's %G at 15 (or 7) digits has the same rounding, the same switch to the
// exponent form and the same two-digit exponent; it is the reference for numbers of every
// magnitude and for the short decimals that sheets hold.
TEST(NumberText, AgreesWithTheCLibrarysRounding) {
  // A fixed seed, so that a failing number turns up again on the next run.
  std::mt19937_64 rng(2026);
  std::uniform_int_distribution<int> exponent(-310, 310);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<long long> cents(-10'000'000'000LL, 10'000'000'000LL);
  auto expected = [](double v, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, v);
    return std::u16string(buffer, buffer + std::strlen(buffer));
  };
  for (int i = 0; i < 100'000; ++i) {
    // The exponents reach past both ends of the double range on purpose, so the product can be 0,
    // subnormal or infinite; the odd rounds are negative.
    double v = mantissa(rng) * std::pow(10.0, exponent(rng)) * (i % 2 ? -1 : 1);
    // Every third round takes a short decimal instead: cents when i is a multiple of 6, else
    // eighths. Eighths are exact in binary, so as singles they can fall exactly halfway between
    // two seven-digit numbers, as 1000000.5 does.
    if (i % 3 == 0) v = static_cast<double>(cents(rng)) / (i % 6 == 0 ? 100 : 8);
    // Infinity must be left out because %G writes INF where NumberText writes its own word.
    if (v == 0 || !std::isfinite(v)) continue;
    ASSERT_EQ(NumberText(v), expected(v, 15)) << std::hexfloat << v;
    const auto single = static_cast<float>(v);
    // The narrowing to a single can itself give 0 or infinity, for instance from 1e-300 or 1e300,
    // so the check is needed again.
    if (single != 0 && std::isfinite(single)) {
      ASSERT_EQ(NumberText(single), expected(single, 7)) << std::hexfloat << v;
    }
  }
}

TEST(NumberText, ValueParseReadsBackTheShownValue) {
  const double values[] = {1.0 / 3, -2.0 / 3, 1e15,  -1.5e20, 1e-5,   0.1 + 0.2,
                           123.456, 1e-300,   1e300, -7e-5,   5e-324, 1.7976931348623157e308};
  for (double v : values) {
    double shown = ShownValue(v);
    // Showing the shown value again must change nothing, or a number would drift each time it is
    // written and read.
    EXPECT_EQ(NumberText(shown), NumberText(v)) << v;
    // The sign place and the trailing blank are skipped by ValueParse. The largest double is the
    // hard case: its shown text lies above the double range, and reading it saturates back to the
    // largest double.
    EXPECT_EQ(ValueParse(FileNumberText(v)), shown) << v;
  }
  EXPECT_EQ(ShownValue(0.30000000000000004), ShownValue(0.3));
}

// The first place holds a minus or a blank, zero counting as not negative, and one blank follows
// the digits.
TEST(FileNumberText, HasSignPlaceAndTrailingBlank) {
  EXPECT_EQ(FileNumberText(0.0), u" 0 ");
  EXPECT_EQ(FileNumberText(70.0), u" 70 ");
  EXPECT_EQ(FileNumberText(-3.0), u"-3 ");
  EXPECT_EQ(FileNumberText(-2.5), u"-2.5 ");
  EXPECT_EQ(FileNumberText(0.5), u" 0.5 ");
  EXPECT_EQ(FileNumberText(1380.0f), u" 1380 ");
  EXPECT_EQ(FileNumberText(-350.0f), u"-350 ");
  // 100 pixels at 105.6 dpi: a single keeps seven digits of 1363.6363...
  EXPECT_EQ(FileNumberText(static_cast<float>(100 * 1440 / 105.6)), u" 1363.636 ");
}

// Stricter than ValueParse: "12abc" and "1 2" give no value instead of 12. A comma between digits
// is passed over, so "1,234" is 1234 where ValueParse stops at 1. Blanks and tabs may only
// surround the number. Too large a number is refused, but one too small becomes 0.
TEST(CoerceNumber, AcceptsOneWholeNumberOnly) {
  struct Case {
    std::u16string text;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {u" 1380 ", 1380.0f},
      {u"-350 ", -350.0f},
      {u"1,234", 1234.0f},
      {u"2.5e2", 250.0f},
      {u"+4", 4.0f},
      {u".5", 0.5f},
      {u"5.", 5.0f},
      {u"\t7\t", 7.0f},
      {u"", std::nullopt},
      {u"  ", std::nullopt},
      {u"12abc", std::nullopt},
      {u"1 2", std::nullopt},
      {u"-", std::nullopt},
      {u".", std::nullopt},
      {u"1e", std::nullopt},
      {u"1e999", std::nullopt},
      {u"nan", std::nullopt},
      {u"1,,2", std::nullopt},
      {u",5", std::nullopt},
      {u"1e-999", 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CoerceNumber(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
}

// The emoji is two UTF-16 units but counts as one character, hence 1. In the last case two bytes
// each for the Greek and Cyrillic letters and one for the Hangul make 5.
TEST(AnsiWidth, CountsCodePageBytes) {
  EXPECT_EQ(AnsiWidth(u"abc"), 3);
  EXPECT_EQ(AnsiWidth(u"ﾒﾓ1"), 3);
  EXPECT_EQ(AnsiWidth(u"数値"), 4);
  EXPECT_EQ(AnsiWidth(u"123.5"), 5);
  EXPECT_EQ(AnsiWidth(u""), 0);
  EXPECT_EQ(AnsiWidth(u"～－"), 4);
  EXPECT_EQ(AnsiWidth(u"😀"), 1);     // not in the code page: stored as one "?"
  EXPECT_EQ(AnsiWidth(u"Ωд한"), 5);  // Greek and Cyrillic are held, Hangul is not
}

// Values outside 32 bits stop at the nearest limit and NaN gives 0. The lowest limit is spelled as
// a subtraction because 2147483648 does not fit an int.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, std::int32_t> cases[] = {
      {2.5, 2},           {3.5, 4},
      {-2.5, -2},         {1.5, 2},
      {0.5, 0},           {850.4, 850},
      {850.5, 850},       {851.5, 852},
      {1282.5, 1282},     {-0.4, 0},
      {2.6, 3},           {-3.5, -4},
      {1e12, 2147483647}, {-1e12, -2147483647 - 1},
      {std::nan(""), 0},
  };
  for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

// The width is a minimum: "12.5" at 6 gets two blanks in front, while a longer text comes back
// whole.
TEST(RightAlignText, PadsButNeverCuts) {
  EXPECT_EQ(RightAlignText(u"12.5", 6), u"  12.5");
  EXPECT_EQ(RightAlignText(u"123456", 4), u"123456");
  EXPECT_EQ(RightAlignText(u"-12.5", 5), u"-12.5");
  EXPECT_EQ(RightAlignText(u"3", 0), u"3");
}

}  // namespace
}  // namespace zabuki

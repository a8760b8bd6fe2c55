// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include <climits>

#include "core/Utf.h"

namespace zabuki {
namespace {

TEST(Utf, ReadsACodePointWhereverItStarts) {
  struct Case {
    std::u16string_view text;
    std::size_t at;
    char32_t codePoint;
    std::size_t units;
  };
  const Case cases[] = {
      {u"a", 0, U'a', 1},
      {u"漢字", 1, U'字', 1},
      {u"x😀", 1, U'😀', 2},
      {u"😀", 1, 0xDE00, 1},                   // the low half alone
      {u"\xD83D", 0, 0xD83D, 1},              // a high half at the end
      {u"\xD83Dz", 0, 0xD83D, 1},             // a high half before no low one
      {u"\xD83D\xD83D\xDE00", 0, 0xD83D, 1},  // two high halves: only the second pairs
      {u"\xD83D\xD83D\xDE00", 1, U'😀', 2},
      {u"\xDBFF\xDFFF", 0, 0x10FFFF, 2},  // the last code point
  };
  for (const Case& c : cases) {
    const CodePointRead read = ReadCodePoint(c.text, c.at);
    EXPECT_EQ(read.codePoint, c.codePoint) << "at " << c.at;
    EXPECT_EQ(read.units, c.units) << "at " << c.at;
  }
}

TEST(Utf, AppendsCodePointsBeyondTheBmpAsPairs) {
  std::u16string text = u"[";
  for (char32_t cp : {U'a', U'～', char32_t{0xFFFF}, U'😀', char32_t{0x10000}, char32_t{0x10FFFF}}) {
    AppendCodePoint(text, cp);
  }
  EXPECT_EQ(text, u"[a～\xFFFF😀\xD800\xDC00\xDBFF\xDFFF");
  // Read back, the code points come out as they went in.
  std::u32string back;
  for (std::size_t i = 0; i < text.size();) {
    const CodePointRead read = ReadCodePoint(text, i);
    back += read.codePoint;
    i += read.units;
  }
  EXPECT_EQ(back, U"[a～\xFFFF😀\x10000\x10FFFF");
}

TEST(Utf, ConvertsUtf8BothWaysAndReplacesWhatIsBroken) {
  EXPECT_EQ(FromUtf8("a【ざ】😀"), u"a【ざ】😀");
  EXPECT_EQ(ToUtf8(u"a【ざ】😀"), "a【ざ】😀");
  EXPECT_EQ(FromUtf8("a\xFF"
                     "b"),
            u"a\xFFFD"
            "b");                                    // no lead byte
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\xFFFD");    // a surrogate spelled in UTF-8
  EXPECT_EQ(ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");  // a lone surrogate
}

TEST(Utf, WritesDecimals) {
  EXPECT_EQ(Decimal(0), u"0");
  EXPECT_EQ(Decimal(301), u"301");
  EXPECT_EQ(Decimal(-7), u"-7");
  EXPECT_EQ(Decimal(LLONG_MIN), u"-9223372036854775808");
}

}  // namespace
}  // namespace zabuki

// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <gtest/gtest.h>

#include "core/CodePage.h"
#include "tests/support/SheetBytes.h"

namespace zabuki {
namespace {

TEST(CodePage, MapsLikeTheWindowsCodePage) {
  // 0x8160 is U+FF5E and half-width katakana stay single bytes.
  EXPECT_EQ(cp932::Decode("\x81\x60\xb1\x5c"), u"～ｱ\\");
  EXPECT_EQ(cp932::Encode(u"～ｱ－￥"), "\x81\x60\xb1\x81\x7c\x81\x8f");
  EXPECT_EQ(cp932::Encode(u"【ざぶきのすけ】"), test::kSignatureBytes);
  // The system maps "¥" onto the backslash; that is what the file gets.
  EXPECT_EQ(cp932::Encode(u"¥"), "\\");
}

TEST(CodePage, RefusesAndNamesTheFirstBadPlace) {
  std::size_t at = 99;
  EXPECT_FALSE(cp932::Encode(u"ab😀c", &at));
  EXPECT_EQ(at, 2u);
  EXPECT_FALSE(cp932::Encode(u"x\xD800", &at));  // a lone surrogate
  EXPECT_EQ(at, 1u);

  EXPECT_FALSE(cp932::Decode("ab\x82", &at));  // a lead byte at the end
  EXPECT_EQ(at, 2u);
  EXPECT_FALSE(cp932::Decode("a\x82\x20z", &at));  // a lead byte with a bad trail
  EXPECT_EQ(at, 1u);
}

// Long runs of plain ASCII take a way of their own; the bytes and the place named are the same.
TEST(CodePage, LongAsciiRunsAmongOtherText) {
  const std::u16string ascii(1000, u'a');
  const std::string asciiBytes(1000, 'a');
  const auto mixed = cp932::Encode(u"漢" + ascii + u"～¥" + ascii + u"\\~");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(*mixed, "\x8a\xbf" + asciiBytes + "\x81\x60\\" + asciiBytes + "\\~");
  std::size_t at = 0;
  EXPECT_FALSE(cp932::Encode(ascii + u"漢" + ascii + u"😀" + ascii, &at));
  EXPECT_EQ(at, 2001u);
  EXPECT_FALSE(cp932::Encode(ascii + u"\xD800", &at));
  EXPECT_EQ(at, 1000u);
  EXPECT_EQ(cp932::Encode(ascii), asciiBytes);
}

TEST(CodePage, RoundTripsTextWithNul) {
  const std::u16string text(u"a\0漢字ｶﾅ", 6);
  auto bytes = cp932::Encode(text);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(cp932::Decode(*bytes), text);
}

}  // namespace
}  // namespace zabuki

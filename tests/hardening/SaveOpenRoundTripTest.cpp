// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Save then open gives back the same sheet: every kind of character code page 932 holds, in
// every text of the file, and a file name full of shell characters.

#include <gtest/gtest.h>

#include <cmath>

#include "core/CodePage.h"
#include "core/NumberRules.h"
#include "core/Utf.h"
#include "fuzz/properties/CodePageFacts.h"
#include "sheetfile/SheetFile.h"
#include "tests/support/Files.h"

namespace zabuki::hardening {
namespace {

using namespace zabuki::test;

struct Kind {
  const char* name;
  std::u16string text;
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

const Kind kKinds[] = {
    {"Kanji", u"漢字表示予定"},  // 表, 予 and ソ-like codes have 0x5C as their trail byte
    {"Hiragana", u"ひらがなぁゎゐゑ"},
    {"Katakana", u"カタカナヴヵヶソ"},
    {"HalfWidthKatakana", u"ｱｲｳｴｵｶﾞﾊﾟ｡｢｣､･ｦｯｰ"},
    {"WaveDash", u"～"},
    {"FullWidthMinus", u"－"},
    {"FullWidthYen", u"￥"},
    // Byte 0x5C, which a Japanese system shows as ¥, reads as ¥ (ReadBackAs).
    {"Backslash", u"C:\\x\\"},
    {"YenSign", u"¥500"},
    {"FullWidthLatinAndDigits", u"ＡＢＣａｂｃ０１２"},
    {"Symbols", u"【】〒※〆〃々＠＃＄％＆"},
    {"NecSpecials", u"①⑳ⅠⅩ㈱㍻№℡"},
    {"IbmExtensions", u"髙﨑德ⅰⅹ￤"},
    {"GreekCyrillicBoxDrawing", u"αΩЖя─│┼"},
    {"UserDefinedArea", u"\uE000\uE757"},
    {"AsciiWithBlanks", u"  !\"#$%&'()*+,-./09:;<=>?@AZ[]^_`az{|}~  "},
    {"Nul", std::u16string(u"a\0b", 3)},
};

class EveryKindOfCharacter : public ::testing::TestWithParam<Kind> {};

TEST_P(EveryKindOfCharacter, ComesBackFromASavedFileInEveryText) {
  const std::u16string& text = GetParam().text;
  RowTable rows;
  rows.ReplaceRows({RowRecord{text, u"ﾒﾓ2" + text, 1, {text, u"", text + u"予備", u"", text}},
                    RowRecord{u"前" + text + u"後", text, -2.5, {}}});
  ScratchFolder dir;
  const WindowGeometry geometry{1380, 2265, 6420, 9915};
  const WriteResult written = WriteSheetFile(dir / "kinds.123", geometry, text, rows);
  ASSERT_TRUE(written.ok) << ToUtf8(written.reason);

  const ReadResult read = ReadSheetFile(dir / "kinds.123");
  ASSERT_TRUE(read.Ok()) << ToUtf8(read.reason);
  SheetState state;
  ApplySheetFile(state, read.content);
  auto back = [](std::u16string t) {
    for (char16_t& c : t) c = ReadBackAs(c);
    return t;
  };
  EXPECT_EQ(state.sheetMemo, back(text));
  std::vector<RowRecord> expected;
  for (int k = 1; k <= rows.Count(); ++k) {
    RowRecord r = rows.Slot(k);
    r.memo1 = back(r.memo1);
    r.memo2 = back(r.memo2);
    for (auto& reserved : r.reserved) reserved = back(reserved);
    expected.push_back(r);
  }
  RowTable expectedRows;
  expectedRows.ReplaceRows(std::move(expected));
  EXPECT_EQ(state.rows, expectedRows);
}

INSTANTIATE_TEST_SUITE_P(CodePage932, EveryKindOfCharacter, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The width a printout gives a text is the bytes it takes in the file, character by character,
// for every character the system's converter takes.
TEST(CodePage932, AnsiWidthIsTheBytesACharacterTakes) {
  int taken = 0;
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::u16string text(1, static_cast<char16_t>(c));
    const auto bytes = cp932::Encode(text);
    if (!bytes) {
      EXPECT_EQ(AnsiWidth(text), 1) << "U+" << std::hex << static_cast<unsigned>(c);
      continue;
    }
    ++taken;
    EXPECT_EQ(AnsiWidth(text), static_cast<int>(bytes->size()))
        << "U+" << std::hex << static_cast<unsigned>(c) << " takes " << bytes->size() << " bytes";
  }
  EXPECT_GT(taken, 7000);
}

// The system's converter takes a few characters one way: each is saved as the code of its twin
// and comes back as the twin, so a sheet holding one is saved without complaint but opens
// changed. The cp932 fuzz property allows for exactly these.
TEST(CodePage932, OneWayCharactersComeBackAsTheirTwins) {
  for (const fuzz::CodePageTwin& twin : fuzz::kOneWayCharacters) {
    const std::u16string written(1, twin.written);
    const auto bytes = cp932::Encode(written);
    ASSERT_TRUE(bytes) << ToUtf8(written);
    EXPECT_EQ(cp932::Decode(*bytes), std::u16string(1, twin.readBack)) << ToUtf8(written);
  }
}

TEST(SheetFileName, WithShellCharactersIsWrittenAndReadAsItself) {
  ScratchFolder dir;
  const std::string name = "a;b $(x).123";
  RowTable rows;
  rows.ReplaceRows({RowRecord{u"memo", u"", 12, {}}});
  const WriteResult written = WriteSheetFile(dir / name, {}, u"シート", rows);
  ASSERT_TRUE(written.ok) << ToUtf8(written.reason);
  EXPECT_EQ(EntriesOf(dir.Path()), std::set<std::string>{name});

  const ReadResult read = ReadSheetFile(dir / name);
  ASSERT_TRUE(read.Ok()) << ToUtf8(read.reason);
  SheetState state;
  ApplySheetFile(state, read.content);
  EXPECT_EQ(state.sheetMemo, u"シート");
  EXPECT_EQ(state.rows, rows);
}

// Not a fault: a name the system takes (255 bytes at most on Linux, 255 UTF-16 units on
// Windows) is saved over, however long it is.
TEST(SheetFileName, SavesOverAFileWithALongNameTheSystemTakes) {
  ScratchFolder dir;
  std::u16string stem;
  for (int i = 0; i < 80; ++i) stem += u"長";
  const std::string name = ToUtf8(stem) + ".123";  // 244 bytes
  ASSERT_LE(name.size(), 255u);
  const std::string oldSheet = "the old sheet, byte for byte\r\n";
  WriteBytes(dir / name, oldSheet);
  ASSERT_EQ(ReadBytes(dir / name), oldSheet);

  RowTable rows;
  rows.ReplaceRows(
      std::vector<RowRecord>(40, RowRecord{u"長めのメモ", u"ﾒﾓ2", 12345.5, {u"予備"}}));
  const WriteResult written = WriteSheetFile(dir / name, {1380, 2265, 6420, 9915}, u"メモ", rows);
  EXPECT_TRUE(written.ok) << ToUtf8(written.reason);
  EXPECT_NE(ReadBytes(dir / name), oldSheet);
  EXPECT_EQ(EntriesOf(dir.Path()), std::set<std::string>{name});
}

}  // namespace
}  // namespace zabuki::hardening

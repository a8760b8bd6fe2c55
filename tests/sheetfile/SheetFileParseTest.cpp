// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The reader on bytes built in the test: what it accepts, what it refuses and with which line,
// and that feeding the file in pieces of any size changes nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NumberRules.h"
#include "core/Texts.h"
#include "core/Utf.h"
#include "sheetfile/SheetFile.h"
#include "sheetfile/SheetFileParser.h"
#include "tests/support/SheetBytes.h"
#include "tests/support/SheetText.h"

namespace zabuki {
namespace {

using namespace zabuki::test;

// The eight lines of one row record: memo 1, memo 2, the value, then five reserved texts left
// empty. Every argument goes through Lines, so it has to be encodable in code page 932; cases that
// need invalid bytes append them raw instead.
std::string Row(std::u16string_view memo1, std::u16string_view memo2, std::u16string_view value) {
  return Lines({memo1, memo2, value, u"", u"", u"", u"", u""});
}

std::string ManyRows(int count) {
  std::string bytes = Head();
  for (int k = 1; k <= count; ++k) bytes += Row(u"行", u"ﾃﾞｰﾀ", u" 1 ");
  return bytes;
}

// One input with its expected verdict. reasonParts stays empty for Ok, whose reason must be empty,
// and for NotASheetFile, whose reason is compared whole; only Damaged cases list fragments.
struct ParseCase {
  const char* name;
  std::string bytes;
  ReadStatus status;
  std::vector<std::u16string> reasonParts;  // each must appear in the reason
};

std::vector<ParseCase> AllParseCases() {
  const std::string crlf = "\r\n";
  const std::string head = Head();
  const std::string row = Row(u"ﾒﾓ", u"memo", u" 5 ");
  return {
      {"EmptyFile", "", ReadStatus::NotASheetFile, {}},
      {"LineOneShorterThanSignature",
       Cp(u"【ざぶきのすけ") + crlf + head.substr(head.find('\n') + 1),
       ReadStatus::NotASheetFile,
       {}},
      {"LastSignatureCharacterDiffers",
       Cp(u"【ざぶきのすけ］Ver.1.0") + crlf + head.substr(head.find('\n') + 1),
       ReadStatus::NotASheetFile,
       {}},
      {"SignatureInUtf8",
       ToUtf8(texts::kAppTitle) + crlf + head.substr(head.find('\n') + 1),
       ReadStatus::NotASheetFile,
       {}},
      {"SignatureAfterABlank", " " + head, ReadStatus::NotASheetFile, {}},
      {"SignatureOnLineTwo", crlf + head, ReadStatus::NotASheetFile, {}},
      {"BinaryJunk",
       std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       ReadStatus::NotASheetFile,
       {}},

      {"SignatureLineOnly",
       Lines({u"【ざぶきのすけ】Ver.1.0"}),
       ReadStatus::Damaged,
       {u"ファイルの2行目", u"11行"}},
      {"SignatureWithoutLineEnd",
       Cp(u"【ざぶきのすけ】"),
       ReadStatus::Damaged,
       {u"ファイルの2行目"}},
      {"HeadOfTenLines",
       head.substr(0, head.size() - 10),
       ReadStatus::Damaged,
       {u"ファイルの11行目"}},
      {"EndsAfterMemo1OfRow1",
       head + Lines({u"ﾒﾓ"}),
       ReadStatus::Damaged,
       {u"1件目", u"ファイルの13行目"}},
      // With no byte after the last line end there is no further line: an empty last line
      // cannot do without its CR LF.
      {"EndsBeforeLastReservedOfRow2",
       head + row + row.substr(0, row.size() - 2),
       ReadStatus::Damaged,
       {u"2件目", u"ファイルの27行目"}},
      {"StrayEmptyLineAfterLastRow",
       head + row + crlf,
       ReadStatus::Damaged,
       {u"2件目", u"ファイルの21行目"}},
      {"TooManyRows", ManyRows(302), ReadStatus::Damaged, {u"301件", u"ファイルの2420行目"}},
      {"OneByteOfRow302", ManyRows(301) + "x", ReadStatus::Damaged, {u"ファイルの2420行目"}},

      {"BadTrailByteInMemo1",
       head + "\x82\x20" + crlf + row.substr(row.find('\n') + 1),
       ReadStatus::Damaged,
       {u"ファイルの12行目", u"コードページ932"}},
      {"LeadByteEndsValueLine",
       head + Lines({u"a", u"b"}) + "12\x81" + crlf + Lines({u"", u"", u"", u"", u""}),
       ReadStatus::Damaged,
       {u"ファイルの14行目"}},
      {"BadByteInSheetMemo",
       Head(u"").insert(Head(u"").find("\r\nRESERVED"), "\xff"),
       ReadStatus::Damaged,
       {u"ファイルの6行目"}},
      {"BadBytesBeforeTheEarlyEnd",
       head + "\x82\x20" + crlf + Lines({u"only memo 2"}),
       ReadStatus::Damaged,
       {u"ファイルの12行目"}},
      {"LoneCrInMemo2",
       head + Lines({u"a"}) + "b\rc" + crlf + Lines({u" 1 ", u"", u"", u"", u"", u""}),
       ReadStatus::Damaged,
       {u"ファイルの13行目", u"CR"}},
      {"CrEndsTheFile",
       head + row.substr(0, row.size() - 1),
       ReadStatus::Damaged,
       {u"ファイルの19行目", u"CR"}},

      {"SignatureThenAnything",
       std::string(test::kSignatureBytes) + "\xff\x82\x20\r junk" + crlf +
           head.substr(head.find('\n') + 1) + row,
       ReadStatus::Ok,
       {}},
      {"HeadLines7To11HoldAnything",
       head.substr(0, head.find("RESERVED")) + "\xff\xfe" + crlf + "a\rb" + crlf + crlf +
           std::string("\0\0", 2) + crlf + "\x82" + crlf + row,
       ReadStatus::Ok,
       {}},
      {"LoneCrInValueLine",
       head + Lines({u"a", u"b"}) + "12\r3" + crlf + Lines({u"", u"", u"", u"", u""}),
       ReadStatus::Ok,
       {}},
      {"NoRows", head, ReadStatus::Ok, {}},
      {"FullTable", ManyRows(301), ReadStatus::Ok, {}},
  };
}

// GoogleTest finds this through the parameter's namespace and calls it to show a case in failure
// messages, so it has to stay next to ParseCase. Without it the message would hold a dump of the
// object's bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ParseCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCases, GivesTheVerdictWithTheLine) {
  const ParseCase& c = GetParam();
  const ReadResult r = ParseSheetFile(c.bytes);
  ASSERT_EQ(r.status, c.status) << ToUtf8(r.reason);
  if (c.status == ReadStatus::Ok) {
    EXPECT_TRUE(r.reason.empty()) << ToUtf8(r.reason);
    return;
  }
  if (c.status == ReadStatus::NotASheetFile) {
    EXPECT_EQ(r.reason, texts::kNotASheetFile);
  }
  // Fragments rather than whole sentences, so the wording may change as long as the line number
  // and the cause stay in the reason.
  for (const auto& part : c.reasonParts)
    EXPECT_TRUE(Contains(r.reason, part)) << ToUtf8(r.reason) << " lacks " << ToUtf8(part);
  // Matters most for files that go wrong late, such as 301 good rows followed by one more: the
  // rows already read must not come out with the refusal.
  EXPECT_EQ(r.content, SheetFileContent{}) << "a refusal takes nothing over";
}

TEST_P(ParseCases, ReadsTheSameInPiecesOfAnySize) {
  const ParseCase& c = GetParam();
  const ReadResult whole = ParseSheetFile(c.bytes);
  // One-byte pieces split every CR LF and every two-byte character. The eight characters of the
  // signature take 16 bytes, so a piece of 16 ends exactly behind them and one of 17 takes in one
  // byte more.
  for (std::size_t pieceSize : {1u, 2u, 3u, 7u, 16u, 17u}) {
    SheetFileParser parser;
    // Feed returns false once further bytes are pointless, and Finish must still give the full
    // verdict then. The empty file never enters the loop, so there Finish alone has to refuse it.
    for (std::size_t at = 0; at < c.bytes.size(); at += pieceSize)
      if (!parser.Feed(std::string_view(c.bytes).substr(at, pieceSize))) break;
    const ReadResult pieces = parser.Finish();
    EXPECT_EQ(pieces.status, whole.status) << "pieces of " << pieceSize;
    EXPECT_EQ(pieces.reason, whole.reason) << "pieces of " << pieceSize;
    EXPECT_EQ(pieces.content, whole.content) << "pieces of " << pieceSize;
  }
}

// The name becomes part of the test's name, so each case name has to be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(SheetFile, ParseCases, ::testing::ValuesIn(AllParseCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseSheetFile, TakesEveryLineWhole) {
  // The length is given because a literal without it would end at the NUL, and the test would no
  // longer show that a NUL inside a memo survives.
  const std::u16string withNul(u"a\0b", 3);
  const std::string bytes =
      Lines({u"【ざぶきのすけ】 anything", u" 1380 ", u"-350 ", u"  6420", u"abc",
             u"  sheet memo～  ", u"x", u"", u"", u"", u""}) +
      Lines({u"  前後に空白  ", u"\tｶﾅ\t", u" 2.50 ", u"r1", u"", u" r3 ", u"予備の四", u"ﾖﾋﾞ"}) +
      Lines({withNul, u"", u"12abc", u"", u"", u"", u"", u""});
  const ReadResult r = ParseSheetFile(bytes);
  ASSERT_TRUE(r.Ok()) << ToUtf8(r.reason);

  SheetFileContent expected;
  expected.geometry = {u" 1380 ", u"-350 ", u"  6420", u"abc"};
  expected.sheetMemo = u"  sheet memo～  ";
  expected.rows = {
      RowRecord{u"  前後に空白  ", u"\tｶﾅ\t", 2.5, {u"r1", u"", u" r3 ", u"予備の四", u"ﾖﾋﾞ"}},
      RowRecord{withNul, u"", 12, {}},
  };
  EXPECT_EQ(r.content, expected);
}

TEST(ParseSheetFile, ReadsValueLinesByTheNumberRule) {
  for (std::u16string_view line : {u" 2.50 ", u"-2.5 ", u" 1 2 3 ", u"12abc", u"abc", u"",
                                   u"1.5E+20", u" 0.333333333333333 "}) {
    const ReadResult r = ParseSheetFile(Head() + Lines({u"", u"", line, u"", u"", u"", u"", u""}));
    ASSERT_TRUE(r.Ok()) << ToUtf8(r.reason);
    ASSERT_EQ(r.content.rows.size(), 1u);
    // The expected number comes from ValueParse itself, which ties the reader to the shared rule
    // even for lines such as "abc" or an empty one; that they are no reason to refuse the file is
    // checked above.
    EXPECT_EQ(r.content.rows[0].value, ValueParse(line)) << ToUtf8(line);
  }
}

TEST(ParseSheetFile, AnyMixOfLineEndsReadsAlike) {
  // Eleven head lines and the eight of one row. The last text is not empty, which the variants
  // without a final line end rely on.
  const std::vector<std::u16string_view> lines = {u"【ざぶきのすけ】Ver.1.0",
                                                  u" 1 ",
                                                  u" 2 ",
                                                  u" 3 ",
                                                  u" 4 ",
                                                  u"メモ",
                                                  u"R",
                                                  u"R",
                                                  u"R",
                                                  u"R",
                                                  u"R",
                                                  u"ﾒﾓ1",
                                                  u"ﾒﾓ2",
                                                  u" 7 ",
                                                  u"a",
                                                  u"b",
                                                  u"c",
                                                  u"d",
                                                  u"e"};
  std::string crlf, lf, mixed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    crlf += Cp(lines[i]) + "\r\n";
    lf += Cp(lines[i]) + "\n";
    // Even indexes get CR LF and odd ones LF, so the ending changes from each line to the next.
    mixed += Cp(lines[i]) + (i % 2 ? "\n" : "\r\n");
  }
  const ReadResult expected = ParseSheetFile(crlf);
  ASSERT_TRUE(expected.Ok()) << ToUtf8(expected.reason);
  ASSERT_EQ(expected.content.rows.size(), 1u);
  // Pins the baseline to a known text before the other forms are compared with it; otherwise all
  // of them could lose the last line alike and still match.
  EXPECT_EQ(expected.content.rows[0].reserved[4], u"e");
  // The last two drop the final line end. The closing "e" still counts as the row's eighth line
  // because it has a byte of its own; an empty last line would be missing instead, and the file
  // damaged.
  for (const std::string& bytes :
       {lf, mixed, crlf.substr(0, crlf.size() - 2), lf.substr(0, lf.size() - 1)}) {
    const ReadResult r = ParseSheetFile(bytes);
    EXPECT_EQ(r.status, ReadStatus::Ok) << ToUtf8(r.reason);
    EXPECT_EQ(r.content, expected.content);
  }
}

}  // namespace
}  // namespace zabuki

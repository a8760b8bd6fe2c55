// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The strict CSV reader and writer, and the conversion between CSV and a sheet's rows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/Csv.h"
#include "cli/SheetCsv.h"
#include "core/CodePage.h"
#include "core/RowTable.h"
#include "core/Utf.h"

namespace zabuki {
namespace {

using Fields = std::vector<std::string>;

// Lines are counted from 1 in physical lines, so a record's number can run ahead of its index.
// Empty input gives no record and a final line break opens none, but a blank line between two
// others is a record of one empty field.
TEST(CsvParse, RecordsAndTheirLines) {
  struct Case {
    std::string bytes;
    std::vector<Fields> records;
    // Runs parallel to records: lines[k] is the line where records[k] starts.
    std::vector<int> lines;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"a,b,c", {{"a", "b", "c"}}, {1}},
      {"a,b,c\r\n", {{"a", "b", "c"}}, {1}},
      {"a,,\nd,e,f\n", {{"a", "", ""}, {"d", "e", "f"}}, {1, 2}},
      {"\"x,y\",\"say \"\"hi\"\"\",\"\"\r\n", {{"x,y", "say \"hi\"", ""}}, {1}},
      // a quoted line break stays in the field; the next record starts two lines on
      {"\"two\r\nlines\",b\r\nc\r\n", {{"two\r\nlines", "b"}, {"c"}}, {1, 3}},
      {"a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
      {" a , b ", {{" a ", " b "}}, {1}},
      {"a,b,", {{"a", "b", ""}}, {1}},
  };
  for (const Case& c : cases) {
    const csv::ParseResult parsed = csv::Parse(c.bytes);
    ASSERT_TRUE(parsed.Ok()) << c.bytes;
    // Stops the test when the counts differ, since the loop below indexes both lists by the
    // expected size.
    ASSERT_EQ(parsed.records.size(), c.records.size()) << c.bytes;
    for (std::size_t k = 0; k < c.records.size(); ++k) {
      EXPECT_EQ(parsed.records[k].fields, c.records[k]) << c.bytes;
      EXPECT_EQ(parsed.records[k].line, c.lines[k]) << c.bytes;
    }
  }
}

TEST(CsvParse, FaultsNameTheirLine) {
  struct Case {
    std::string bytes;
    csv::Fault fault;
    int line;
  };
  const Case cases[] = {
      {"a,b\r\nc\"d,e\r\n", csv::Fault::QuoteInUnquotedField, 2},
      {"a\n\"b\"c,d\n", csv::Fault::TextAfterClosingQuote, 2},
      {"a\n\"x\ny\n", csv::Fault::UnclosedQuote, 2},
      {"a\rb\n", csv::Fault::LoneCarriageReturn, 1},
      {"a\r", csv::Fault::LoneCarriageReturn, 1},
      {"\"a\nb\"x\n", csv::Fault::TextAfterClosingQuote, 2},
  };
  for (const Case& c : cases) {
    const csv::ParseResult parsed = csv::Parse(c.bytes);
    EXPECT_EQ(parsed.fault, c.fault) << c.bytes;
    EXPECT_EQ(parsed.faultLine, c.line) << c.bytes;
    // A fault discards the records read before it too: the good first line of "a,b\r\nc\"d,e\r\n"
    // is not returned.
    EXPECT_TRUE(parsed.records.empty()) << c.bytes;
  }
}

// A field is quoted for a comma, a quote, a line break, or a space at either end. An inner space
// or an empty field needs no quotes, and each line ends in CRLF.
TEST(CsvWrite, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csv::Line({"plain", "", "12.5"}), "plain,,12.5\r\n");
  EXPECT_EQ(csv::Line({"a,b", "say \"hi\"", "x\ny"}), "\"a,b\",\"say \"\"hi\"\"\",\"x\ny\"\r\n");
  EXPECT_EQ(csv::Line({" lead", "trail ", "in side"}), "\" lead\",\"trail \",in side\r\n");
  // What the writer makes, the reader gives back.
  const Fields tricky = {"\"", ",", " ", "a\"\"b", "\r\n", ""};
  // One of the fields is a bare CRLF, so getting exactly one record back shows that the writer
  // quoted it; unquoted, it would have split the line in two.
  const csv::ParseResult back = csv::Parse(csv::Line(tricky));
  ASSERT_TRUE(back.Ok());
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(back.records[0].fields, tricky);
}

// Builds a table from (memo 1, memo 2, number) tuples, in the order given, for the tests that
// format rows.
RowTable Rows(const std::vector<std::tuple<std::u16string, std::u16string, double>>& rows) {
  RowTable t;
  for (const auto& [m1, m2, v] : rows) {
    // Appending creates the row through its first memo and yields its index; the other two fields
    // are then set on that same row, so this call has to come first.
    const int k = t.AppendRow(RowField::Memo1, m1).row;
    t.SetRowField(k, RowField::Memo2, m2);
    t.SetRowField(k, v);
  }
  return t;
}

// The header line is written even for a table with no rows. Numbers carry no needless decimals
// (1380, not 1380.0), and a negative number goes out bare while the memo holding a comma is
// quoted.
TEST(SheetCsv, FormatsHeaderAndRowsInEitherEncoding) {
  const RowTable rows = Rows({{u"交通費", u"ﾀｸｼｰ, 深夜", 1380}, {u"", u"\"q\"", -2.5}});
  const std::string utf8 =
      "ﾒﾓ1,ﾒﾓ2,数値\r\n"
      "交通費,\"ﾀｸｼｰ, 深夜\",1380\r\n"
      ",\"\"\"q\"\"\",-2.5\r\n";
  EXPECT_EQ(sheetcsv::Format(rows, {}), utf8);
  EXPECT_EQ(sheetcsv::Format(rows, {.bom = true}), "\xEF\xBB\xBF" + utf8);
  // The expected bytes come from encoding the whole UTF-8 text, so the two outputs may differ in
  // encoding only. Encoding can fail, hence the check before the result is dereferenced.
  const auto cp932 = cp932::Encode(FromUtf8(utf8));
  ASSERT_TRUE(cp932);
  EXPECT_EQ(sheetcsv::Format(rows, {.encoding = sheetcsv::Encoding::Cp932}), *cp932);
  EXPECT_EQ(sheetcsv::Format(RowTable{}, {}), "ﾒﾓ1,ﾒﾓ2,数値\r\n");
}

// The same two rows must come out with the header, with a byte order mark in front of it, with no
// header, with no final line break, with spaces around the number, and with the number in exponent
// form.
TEST(SheetCsv, ImportsWithOrWithoutHeaderAndBom) {
  struct Case {
    std::string bytes;
    std::vector<RowRecord> rows;
  };
  const std::vector<RowRecord> two = {{u"a", u"b", 12, {}}, {u"c", u"", -0.5, {}}};
  const Case cases[] = {
      {"ﾒﾓ1,ﾒﾓ2,数値\r\na,b,12\r\nc,,-0.5\r\n", two},
      {"\xEF\xBB\xBFﾒﾓ1,ﾒﾓ2,数値\r\na,b,12\r\nc,,-0.5", two},
      {"a,b,12\nc,, -0.5 \n", two},
      {"a,b,12\nc,,-5E-1\n", two},
      // an empty number is 0, as an empty number field commits 0
      {"x,y,\n", {{u"x", u"y", 0, {}}}},
      {"ﾒﾓ1,ﾒﾓ2,数値\r\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const sheetcsv::ImportResult imported = sheetcsv::Import(c.bytes, {});
    // An import that brings in no rows still succeeds: a header alone and an empty file both give
    // an empty list and no reason.
    EXPECT_TRUE(imported.Ok()) << c.bytes << ToUtf8(imported.reason);
    EXPECT_EQ(imported.rows, c.rows) << c.bytes;
  }
  // In code page 932, 表 is the bytes 95 5C, and the second is also the ASCII backslash. The memo
  // comes back whole only if the two bytes are decoded as a pair.
  const auto sjis = cp932::Encode(u"表,ｶﾅ,7\r\n");
  ASSERT_TRUE(sjis);
  const sheetcsv::ImportResult fromCp932 =
      sheetcsv::Import(*sjis, {.encoding = sheetcsv::Encoding::Cp932});
  EXPECT_TRUE(fromCp932.Ok());
  EXPECT_EQ(fromCp932.rows, (std::vector<RowRecord>{{u"表", u"ｶﾅ", 7, {}}}));
}

TEST(SheetCsv, RefusesWhatASheetFileCannotHoldNamingTheLine) {
  std::string rows301;
  for (int k = 1; k <= 301; ++k) rows301 += "r,," + std::to_string(k) + "\n";
  struct Case {
    std::string bytes;
    sheetcsv::Encoding encoding;
    std::u16string reason;
  };
  using enum sheetcsv::Encoding;
  const Case cases[] = {
      {"ﾒﾓ1,ﾒﾓ2,数値\na,b,1\n\"two\nlines\",b,2\n", Utf8,
       u"ファイルの3行目のﾒﾓ1に改行が含まれているため保存できません。"},
      {"a,\"x\r\ny\",1\n", Utf8, u"ファイルの1行目のﾒﾓ2に改行が含まれているため保存できません。"},
      {"a,b,1\nc,😀,2\n", Utf8,
       u"ファイルの2行目のﾒﾓ2に保存できない文字「😀」（U+1F600）があります。"
       u"Shift_JIS（コードページ932）にない文字です。"},
      {"a,b,1\nc,d,12abc\n", Utf8, u"ファイルの2行目の数値「12abc」は数値として読めません。"},
      // Nothing is taken for a header but our own: a first line that does not read is refused
      // with the way to say it is one.
      {"memo,note,amount\na,b,12\n", Utf8,
       u"ファイルの1行目の数値「amount」は数値として読めません。1行目が見出しなら --header "
       u"を付けて下さい。"},
      {"a,b,\"1,000\"\r\nc,d,NaN\r\n", Utf8,
       u"ファイルの2行目の数値「NaN」は数値として読めません。"},
      {"名前,金額\na,b,1\n", Utf8,
       u"ファイルの1行目の欄が2個あります（区切りは「,」）。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。"
       u"1行目が見出しなら "
       u"--header を付けて下さい。"},
      {"a,b,1\nc,d\n", Utf8,
       u"ファイルの2行目の欄が2個あります（区切りは「,」）。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。"},
      {"a,b,1\n\nc,d,2\n", Utf8,
       u"ファイルの2行目が空です。空の行を置けるのはファイルの終わりだけです。"},
      {"a,b,1\n\xff,d,2\n", Utf8,
       u"ファイルの2行目にUTF-8として読めないバイトがあります。Shift_JISのファイルには "
       u"--cp932 を付けて下さい。"},
      {"a,b,1\n\x81,d,2\n", Cp932,
       u"ファイルの2行目にShift_JIS（コードページ932）として読めないバイトがあります。"},
      {"\xEF\xBB\xBF"
       "a,b,1\n",
       Cp932,
       u"ファイルがUTF-8のBOMで始まっています。UTF-8のファイルには --cp932 を付けないで下さい。"},
      {"a,b,1\nc,d\"e,2\n", Utf8,
       u"ファイルの2行目で、引用符（\"）で始まらない欄の中に引用符があります。"},
      {"ﾒﾓ1,ﾒﾓ2,数値\n" + rows301 + "x,y,302\n", Utf8,
       u"データが301件を超えています（ファイルの303行目から302件目が始まります）。"},
  };
  for (const Case& c : cases) {
    const sheetcsv::ImportResult imported = sheetcsv::Import(c.bytes, {.encoding = c.encoding});
    EXPECT_EQ(imported.reason, c.reason) << c.bytes << "\n" << ToUtf8(imported.reason);
    // Importing is all or nothing: rows read before the bad line are not handed back.
    EXPECT_TRUE(imported.rows.empty());
  }
  // 301 rows are what a sheet file can bring in.
  const sheetcsv::ImportResult full = sheetcsv::Import(rows301, {});
  EXPECT_TRUE(full.Ok());
  EXPECT_EQ(full.rows.size(), 301u);
}

// What an import should give: rows with an empty reason, or a reason with no rows. Both are empty
// when a file holds nothing but a header, or nothing at all.
struct Outcome {
  std::vector<RowRecord> rows;
  std::u16string reason;
};

TEST(SheetCsv, TheFirstLineIsAHeaderOnlyWhenItIsOursOrSaidSo) {
  using enum sheetcsv::Header;
  struct Case {
    std::string bytes;
    sheetcsv::Header header;
    Outcome outcome;
  };
  const RowRecord ab1 = {u"a", u"b", 1, {}};
  const Case cases[] = {
      {"ﾒﾓ1,ﾒﾓ2,数値\na,b,1\n", Own, {{ab1}, u""}},
      {"\xEF\xBB\xBFﾒﾓ1,ﾒﾓ2,数値\na,b,1\n", Own, {{ab1}, u""}},
      {"ﾒﾓ1,ﾒﾓ2,数値\na,b,1\n", Always, {{ab1}, u""}},
      {"ﾒﾓ1,ﾒﾓ2,数値\na,b,1\n",
       Never,
       {{}, u"ファイルの1行目の数値「数値」は数値として読めません。"}},
      // A first row whose number reads stays a row, whatever it looks like.
      {"a,b,\"1,000\"\r\nc,d,2\r\n", Own, {{{u"a", u"b", 1000, {}}, {u"c", u"d", 2, {}}}, u""}},
      {"品名,備考,2024\na,b,1\n", Own, {{{u"品名", u"備考", 2024, {}}, ab1}, u""}},
      {"ﾒﾓ1,ﾒﾓ2,\na,b,1\n", Own, {{{u"ﾒﾓ1", u"ﾒﾓ2", 0, {}}, ab1}, u""}},
      {"品名,備考,2024\na,b,1\n", Always, {{ab1}, u""}},
      // Under --header the first line may be any line.
      {"name,amount\na,b,1\n", Always, {{ab1}, u""}},
      {"ﾒﾓ1,ﾒﾓ2,数値\n", Always, {{}, u""}},
      {"", Always, {{}, u""}},
      {"ﾒﾓ1 ,ﾒﾓ2,数値\na,b,1\n",
       Own,
       {{},
        u"ファイルの1行目の数値「数値」は数値として読めません。1行目が見出しなら --header "
        u"を付けて下さい。"}},
      // Only the first line can be a header.
      {"a,b,1\nﾒﾓ1,ﾒﾓ2,数値\n",
       Own,
       {{}, u"ファイルの2行目の数値「数値」は数値として読めません。"}},
  };
  for (const Case& c : cases) {
    const sheetcsv::ImportResult imported = sheetcsv::Import(c.bytes, {.header = c.header});
    EXPECT_EQ(imported.rows, c.outcome.rows) << c.bytes;
    EXPECT_EQ(imported.reason, c.outcome.reason) << c.bytes << "\n" << ToUtf8(imported.reason);
  }
}

// One sign at most is taken, before or after a yen sign, and △ or ▲ counts as that sign, so "-△1"
// is refused. Commas must part the digits into full groups of three after a first group of one to
// three: "1,234,567.25" reads, while "1,2", "12,00" and "1234,567" do not. Full-width digits and
// marks read like their ASCII forms.
TEST(SheetCsv, ReadsTheNumbersSpreadsheetsWriteAndNothingElse) {
  struct Case {
    std::u16string text;
    // No value means the text is refused. That is distinct from 0, which is what empty or blank
    // text gives.
    std::optional<double> value;
  };
  const Case cases[] = {
      {u"12,000", 12000},
      {u"1,234,567.25", 1234567.25},
      {u"-12,000", -12000},
      {u"¥12,000", 12000},
      {u"￥500", 500},
      {u"\\500", 500},  // a Shift_JIS file's yen sign
      {u"-¥1,000", -1000},
      {u"¥-1,000", -1000},
      {u"－￥１，０００", -1000},
      {u"１２３．５", 123.5},
      {u"＋３", 3},
      {u"+7", 7},
      {u" 42 ", 42},
      {u"\u3000４２\u3000", 42},
      {u"\t-0.5", -0.5},
      {u"1E+15", 1e15},
      {u"1.5e-3", 0.0015},
      {u".5", 0.5},
      {u"12.", 12},
      {u"999", 999},
      {u"", 0},
      {u"   ", 0},
      {u"12%", std::nullopt},
      {u"2024/01/01", std::nullopt},
      {u"2024-01-01", std::nullopt},
      {u"12:30", std::nullopt},
      {u"NaN", std::nullopt},
      {u"inf", std::nullopt},
      {u"1,2", std::nullopt},
      {u"1,2345", std::nullopt},
      {u"12,00", std::nullopt},
      {u"1234,567", std::nullopt},
      {u",123", std::nullopt},
      {u"1,,000", std::nullopt},
      {u"1,000,", std::nullopt},
      {u"¥", std::nullopt},
      {u"¥¥1", std::nullopt},
      {u"1¥", std::nullopt},
      {u"--1", std::nullopt},
      {u"+-1", std::nullopt},
      {u"-¥-1", std::nullopt},
      {u"1.2.3", std::nullopt},
      {u"12abc", std::nullopt},
      {u"1 000", std::nullopt},
      {u"(1,000)", std::nullopt},
      // What Japanese books write: △ or ▲ for minus, 円 after the amount.
      {u"△1,234", -1234},
      {u"▲1,234", -1234},
      {u"▲５００", -500},
      {u"1,234円", 1234},
      {u"△1,234円", -1234},
      {u" 800 円 ", 800},
      {u"¥1,000円", 1000},
      {u"円", std::nullopt},
      {u"1円2", std::nullopt},
      {u"1,234円円", std::nullopt},
      {u"-△1", std::nullopt},
      {u"1△", std::nullopt},
      {u"(1,234)", std::nullopt},
      {u"12%円", std::nullopt},
      {u"0x10", std::nullopt},
      {u"1e", std::nullopt},
      {u"$5", std::nullopt},
  };
  for (const Case& c : cases) {
    // The doubles are compared exactly, with no tolerance, so "1.5e-3" has to give the very double
    // that the literal 0.0015 stands for.
    EXPECT_EQ(sheetcsv::SpreadsheetNumber(c.text), c.value) << ToUtf8(c.text);
  }
  // A refused number names its line and its text.
  EXPECT_EQ(sheetcsv::Import("a,b,1\nc,d,12%\n", {}).reason,
            u"ファイルの2行目の数値「12%」は数値として読めません。");
}

// A memo that a spreadsheet would take for a formula is written with an apostrophe in front, and
// importing removes it. A memo that already reads "'=x" must gain one as well and go out as
// "''=x"; left alone it would come back as "=x".
TEST(SheetCsv, FormulaMemosGoOutGuardedAndComeBackExactly) {
  const std::u16string memos[] = {
      u"=HYPERLINK(\"http://evil.example/\",\"click\")",
      u"+1",
      u"-5",
      u"@SUM(A1)",
      u"\tx",
      u"'=x",
      u"''+y",
      u"'plain",
      u"'",
      u"a=b",
      u"",
      u"＝全角",
  };
  // Each memo is put in both memo columns, so guarding only one of them would fail. The number is
  // negative to show that its leading minus gets no apostrophe.
  RowTable rows;
  for (const std::u16string& memo : memos) {
    const int k = rows.AppendRow(RowField::Memo1, memo).row;
    rows.SetRowField(k, RowField::Memo2, memo);
    rows.SetRowField(k, -1.5);
  }
  // One set of options for both directions. The raw flag has to match on each side, because a raw
  // import leaves in place the apostrophes that a guarded export added.
  struct Way {
    bool raw;
    sheetcsv::Encoding encoding;
  };
  for (const Way way : {Way{false, sheetcsv::Encoding::Utf8}, Way{false, sheetcsv::Encoding::Cp932},
                        Way{true, sheetcsv::Encoding::Utf8}}) {
    const std::string text = sheetcsv::Format(rows, {.encoding = way.encoding, .raw = way.raw});
    const sheetcsv::ImportResult back =
        sheetcsv::Import(text, {.encoding = way.encoding, .raw = way.raw});
    ASSERT_TRUE(back.Ok()) << ToUtf8(back.reason);
    // Ends the test on a wrong count, because the loop below uses the index of a row read back to
    // look up the memo it came from.
    ASSERT_EQ(back.rows.size(), std::size(memos));
    for (std::size_t k = 0; k < back.rows.size(); ++k) {
      EXPECT_EQ(back.rows[k].memo1, memos[k]) << way.raw << " " << ToUtf8(memos[k]);
      EXPECT_EQ(back.rows[k].memo2, memos[k]) << way.raw << " " << ToUtf8(memos[k]);
    }
    // The checks below compare fields with UTF-8 text, so the code page 932 output is tested by
    // its round trip alone.
    if (way.encoding == sheetcsv::Encoding::Cp932) continue;
    // Guarded, no memo field starts what a spreadsheet would run; raw, each is as it was.
    const csv::ParseResult parsed = csv::Parse(text);
    // The extra record is the header, which is why record k below belongs to memo k - 1.
    ASSERT_EQ(parsed.records.size(), std::size(memos) + 1);
    for (std::size_t k = 1; k < parsed.records.size(); ++k) {
      const std::string& field = parsed.records[k].fields[0];
      // The field must be the memo itself or the memo behind exactly one apostrophe, depending on
      // what NeedsFormulaGuard says and on whether the export was raw.
      EXPECT_EQ(field, way.raw || !sheetcsv::NeedsFormulaGuard(memos[k - 1])
                           ? ToUtf8(memos[k - 1])
                           : "'" + ToUtf8(memos[k - 1]));
      // Tests the written first character directly, without relying on NeedsFormulaGuard. An empty
      // field has no first character to test.
      if (!way.raw && !field.empty()) {
        EXPECT_EQ(std::string("=+-@\t\r").find(field[0]), std::string::npos) << field;
      }
      EXPECT_EQ(parsed.records[k].fields[2], "-1.5");  // a number is no formula
    }
  }
  // The same row in both modes, spelled out: the apostrophe is the only difference between the two
  // outputs.
  EXPECT_EQ(sheetcsv::Format(Rows({{u"=1+1", u"ok", 2}}), {}), "ﾒﾓ1,ﾒﾓ2,数値\r\n'=1+1,ok,2\r\n");
  EXPECT_EQ(sheetcsv::Format(Rows({{u"=1+1", u"ok", 2}}), {.raw = true}),
            "ﾒﾓ1,ﾒﾓ2,数値\r\n=1+1,ok,2\r\n");
  // What another program wrote keeps its apostrophes but for the one in front of a formula.
  EXPECT_EQ(sheetcsv::Import("'=1+1,'abc,1\n", {}).rows,
            (std::vector<RowRecord>{{u"=1+1", u"'abc", 1, {}}}));
}

// Turns each code unit into two bytes in the order asked for: 表, U+8868, becomes 68 88 in little
// endian and 88 68 in big endian. Units are not checked for pairing, so the cases below can
// produce half a surrogate pair. No byte order mark is added; a text that needs one starts with
// U+FEFF.
std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes;
  for (const char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    bytes += littleEndian ? low : high;
    bytes += littleEndian ? high : low;
  }
  return bytes;
}

// The byte order mark decides both the encoding and the byte order, even over a request for code
// page 932. The separator is found in the decoded text, and a tab inside quotes stays in its
// field.
TEST(SheetCsv, ReadsUtf16WithItsByteOrderMarkInCommasOrTabs) {
  const std::vector<RowRecord> expected = {{u"表\t計", u"😀x", 1000, {}}, {u"c", u"", 2, {}}};
  struct Case {
    const char* name;
    std::u16string text;
    sheetcsv::Encoding encoding;
  };
  using enum sheetcsv::Encoding;
  const Case readable[] = {
      {"tabs", u"\uFEFFﾒﾓ1\tﾒﾓ2\t数値\r\n\"表\t計\"\t😀x\t\"1,000\"\r\nc\t\t2\r\n", Utf8},
      {"commas", u"\uFEFF\"表\t計\",😀x,\"1,000\"\nc,,2", Utf8},
      {"tabs, though --cp932 was asked", u"\uFEFF\"表\t計\"\t😀x\t1000\nc\t\t2\n", Cp932},
  };
  for (const Case& c : readable) {
    for (const bool little : {true, false}) {
      const std::string bytes = Utf16(c.text, little);
      const sheetcsv::ImportResult whole = sheetcsv::Import(bytes, {.encoding = c.encoding});
      // The emoji cannot go into a sheet file: everything before it was read right.
      EXPECT_EQ(whole.reason, u"ファイルの" +
                                  std::u16string(c.name == std::string("tabs") ? u"2" : u"1") +
                                  u"行目のﾒﾓ2に保存できない文字「😀」（U+1F600）があります。"
                                  u"Shift_JIS（コードページ932）にない文字です。")
          << c.name << little;
    }
  }
  // Without the emoji, and in pieces of one byte, cut anywhere.
  for (const Case& c : readable) {
    std::u16string text = c.text;
    // The emoji is a surrogate pair, so two code units are replaced by the one of the full-width
    // ｘ. The replacement holds no emoji, so the search runs out and the loop ends.
    for (std::size_t at; (at = text.find(u"😀")) != std::u16string::npos;)
      text.replace(at, 2, u"ｘ");
    for (const bool little : {true, false}) {
      const std::string bytes = Utf16(text, little);
      sheetcsv::Importer importer({.encoding = c.encoding});
      // With one byte per call, the byte order mark and every code unit are split between calls,
      // so the importer has to keep the odd byte until the next one arrives.
      for (const char b : bytes) ASSERT_TRUE(importer.Feed(std::string_view(&b, 1))) << c.name;
      const sheetcsv::ImportResult read = importer.Finish();
      EXPECT_TRUE(read.Ok()) << c.name << ToUtf8(read.reason);
      EXPECT_EQ(read.rows,
                (std::vector<RowRecord>{{u"表\t計", u"ｘx", 1000, {}}, {u"c", u"", 2, {}}}))
          << c.name << little;
      // Feeding in pieces and importing at once must give the same rows.
      EXPECT_EQ(sheetcsv::Import(bytes, {.encoding = c.encoding}).rows, read.rows) << c.name;
    }
  }
  struct Refused {
    std::string bytes;
    std::u16string reason;
  };
  // Half a surrogate pair with another character after it, or a low half on its own, is an
  // unreadable character on a known line. An odd last byte, or a high half that ends the file, is
  // reported as a file cut off in the middle of a character, with no line.
  const Refused refused[] = {
      {Utf16(u"\uFEFFa,b,1\nc,\xD800,2\n", true),
       u"ファイルの2行目にUTF-16として読めない文字があります。"},
      {Utf16(u"\uFEFFa,b,1\n\xDC00", false),
       u"ファイルの2行目にUTF-16として読めない文字があります。"},
      {Utf16(u"\uFEFFa,b,1\n", true) + "x", u"ファイルがUTF-16の文字の途中で終わっています。"},
      {Utf16(u"\uFEFFa,b,1\n\xD83D", true), u"ファイルがUTF-16の文字の途中で終わっています。"},
  };
  for (const Refused& r : refused) {
    const sheetcsv::ImportResult read = sheetcsv::Import(r.bytes, {});
    EXPECT_EQ(read.reason, r.reason) << ToUtf8(read.reason);
    EXPECT_TRUE(read.rows.empty());
  }
  // A byte order mark with nothing after it is an empty file, not a fault.
  EXPECT_EQ(sheetcsv::Import("\xFF\xFE", {}).rows, std::vector<RowRecord>{});
  EXPECT_TRUE(sheetcsv::Import("\xFF\xFE", {}).Ok());
}

TEST(SheetCsv, TakesTheSeparatorThatSplitsLineOneIntoThreeFields) {
  const std::vector<RowRecord> rent = {{u"家賃", u"1月分", 120000, {}}};
  struct Case {
    const char* name;
    std::string bytes;
    sheetcsv::ImportOptions options;
    std::vector<RowRecord> rows;
  };
  using enum sheetcsv::Encoding;
  const std::string sjisRent = *cp932::Encode(u"家賃\t1月分\t120,000\r\n");
  const Case cases[] = {
      // Tabs though line 1 holds a comma, as Excel's and LibreOffice's text exports write it.
      {"tabs and a grouped number", "家賃\t1月分\t120,000\r\n", {}, rent},
      {"a header with a comma inside",
       "項目\t備考\t金額(円, 税込)\n家賃\t1月分\t120,000\n",
       {.header = sheetcsv::Header::Always},
       rent},
      {"quoted tab and comma", "\"家\t賃\"\t\"1,2\"\t3\n", {}, {{u"家\t賃", u"1,2", 3, {}}}},
      {"a comma in a quoted field of a comma file",
       "\"a\tb\",\"c\td\",1\n",
       {},
       {{u"a\tb", u"c\td", 1, {}}}},
      {"semicolons, as European spreadsheets write", "家賃;1月分;\"120,000\"\n", {}, rent},
      {"tabs in code page 932", sjisRent, {.encoding = Cp932}, rent},
      {"line 1 quoted over two lines",
       "\"a\nb\"\tc\t1\nd\te\t2",
       {.raw = true},
       {{u"a\nb", u"c", 1, {}}, {u"d", u"e", 2, {}}}},
      {"said outright", "a,b\tc,d\t1\n", {.separator = '\t'}, {{u"a,b", u"c,d", 1, {}}}},
  };
  for (const Case& c : cases) {
    const sheetcsv::ImportResult read = sheetcsv::Import(c.bytes, c.options);
    if (std::string(c.name).starts_with("line 1 quoted")) {
      // A memo cannot hold a line break; the point is where line 1 ends.
      EXPECT_EQ(read.reason, u"ファイルの1行目のﾒﾓ1に改行が含まれているため保存できません。");
      continue;
    }
    EXPECT_TRUE(read.Ok()) << c.name << ": " << ToUtf8(read.reason);
    EXPECT_EQ(read.rows, c.rows) << c.name;
  }
  // A first line that no separator splits in three is counted with the one that splits it most.
  EXPECT_EQ(sheetcsv::Import("項目\t金額\n", {}).reason,
            u"ファイルの1行目の欄が2個あります（区切りはタブ）。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。"
            u"1行目が見出しなら --header を付けて下さい。");
  // A separator that was asked for is kept even when another would fit: the comma gives two fields
  // here and the file is refused, though tabs would give three.
  EXPECT_EQ(sheetcsv::Import("家賃\t1月分\t120,000\n", {.separator = ','}).reason,
            u"ファイルの1行目の欄が2個あります（区切りは「,」）。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。"
            u"1行目が見出しなら --header を付けて下さい。");
  // The tab goes by its name and the semicolon by itself; a character that is not a supported
  // separator gives no value.
  EXPECT_EQ(sheetcsv::SeparatorNamed("tab"), '\t');
  EXPECT_EQ(sheetcsv::SeparatorNamed(";"), ';');
  EXPECT_EQ(sheetcsv::SeparatorNamed("|"), std::nullopt);
}

TEST(SheetCsv, SkipsBlankLinesAtTheEndOnly) {
  struct Case {
    std::string bytes;
    int rows;
    std::u16string reason;
  };
  const Case cases[] = {
      {"a,b,1\n\n\n", 1, u""},
      {"a,b,1\r\n\r\n", 1, u""},
      {"ﾒﾓ1,ﾒﾓ2,数値\r\na,b,1\r\nc,d,2\r\n\r\n\r\n\r\n", 2, u""},
      {"\n\n", 0, u""},
      {"a,b,1\n\n\nc,d,2\n", 0,
       u"ファイルの2行目が空です。空の行を置けるのはファイルの終わりだけです。"},
      {"\na,b,1\n", 0,
       u"ファイルの1行目が空です。空の行を置けるのはファイルの終わりだけです。1行目が見出しなら "
       u"--header を付けて下さい。"},
      {"a,b,1\n \n", 0,
       u"ファイルの2行目の欄が1個あります（区切りは「,」）。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。"},
  };
  for (const Case& c : cases) {
    const sheetcsv::ImportResult read = sheetcsv::Import(c.bytes, {});
    EXPECT_EQ(read.reason, c.reason) << c.bytes;
    // The cast avoids comparing a signed count with an unsigned size.
    EXPECT_EQ(read.rows.size(), static_cast<std::size_t>(c.rows)) << c.bytes;
  }
}

// The refused characters include those below U+0020, U+007F, and the range from U+0080 on, here
// U+009B, which is two bytes in UTF-8. The message gives the code of the first one found, since
// the character itself may not be visible.
TEST(SheetCsv, RefusesControlCharactersButTheTab) {
  struct Case {
    std::string bytes;
    std::u16string reason;
  };
  // The text with a NUL is built with its length, 8, because a string made from the bare literal
  // would end at the NUL. The literal holding U+009B is split so that the digits of "31m" do not
  // join the hex escape.
  const Case cases[] = {
      {"a,b,1\n\x1B]0;TITLE\x07,b,2\n",
       u"ファイルの2行目のﾒﾓ1に制御文字（U+001B）があります。シートのファイルのメモに入れられる"
       u"制御文字はタブだけです。"},
      {"a,\"b\x07\",1\n",
       u"ファイルの1行目のﾒﾓ2に制御文字（U+0007）があります。シートのファイルのメモに入れられる"
       u"制御文字はタブだけです。"},
      {std::string("a,b\0c,1\n", 8),
       u"ファイルの1行目のﾒﾓ2に制御文字（U+0000）があります。シートのファイルのメモに入れられる"
       u"制御文字はタブだけです。"},
      {"a,b\x7F,1\n",
       u"ファイルの1行目のﾒﾓ2に制御文字（U+007F）があります。シートのファイルのメモに入れられる"
       u"制御文字はタブだけです。"},
      {"a,\xC2\x9B"
       "31m,1\n",
       u"ファイルの1行目のﾒﾓ2に制御文字（U+009B）があります。シートのファイルのメモに入れられる"
       u"制御文字はタブだけです。"},
  };
  for (const Case& c : cases) EXPECT_EQ(sheetcsv::Import(c.bytes, {}).reason, c.reason) << c.bytes;
  EXPECT_EQ(sheetcsv::Import("\"a\tb\",c,1\n", {}).rows,
            (std::vector<RowRecord>{{u"a\tb", u"c", 1, {}}}));
}

// Bytes that are valid in code page 932 can still be UTF-8. The nine bytes of 家計簿 (E5 AE B6 E8 A8
// 88 E7 B0 BF) decode without error as 螳ｶ險育ｰｿ, so the importer also has to notice that they read
// as UTF-8.
TEST(SheetCsv, RefusesUtf8ReadAsCodePage932UnlessForced) {
  const std::string utf8 = "ﾒﾓ1,ﾒﾓ2,数値\n家計簿,食費,1\n";
  const sheetcsv::ImportResult refused =
      sheetcsv::Import(utf8, {.encoding = sheetcsv::Encoding::Cp932});
  // Some UTF-8 is no Shift_JIS at all.
  EXPECT_EQ(refused.reason,
            u"ファイルの1行目にShift_JIS（コードページ932）として読めないバイトがあります。"
            u"UTF-8のファイルなら --cp932 を外して下さい。");
  const std::string body = "家計簿,食費,1\n";
  EXPECT_EQ(
      sheetcsv::Import(body, {.encoding = sheetcsv::Encoding::Cp932}).reason,
      u"ファイルの1行目の「螳ｶ險育ｰｿ」は、UTF-8として読むと「家計簿」です。UTF-8のファイルなら "
      u"--cp932 を外して下さい。Shift_JISとして正しければ --force を付けて下さい。");
  // Forcing skips that suspicion and keeps the text as code page 932 gives it, garbled or not.
  const sheetcsv::ImportResult forced =
      sheetcsv::Import(body, {.encoding = sheetcsv::Encoding::Cp932, .force = true});
  EXPECT_TRUE(forced.Ok()) << ToUtf8(forced.reason);
  ASSERT_EQ(forced.rows.size(), 1u);
  EXPECT_EQ(forced.rows[0].memo1, u"螳ｶ險育ｰｿ");
  // Real Shift_JIS, and Shift_JIS with one field that happens to read as UTF-8, are taken.
  const std::string sjis = *cp932::Encode(u"家計簿,食費,1\nﾃｩ,x,2\n");
  const sheetcsv::ImportResult read =
      sheetcsv::Import(sjis, {.encoding = sheetcsv::Encoding::Cp932});
  EXPECT_TRUE(read.Ok()) << ToUtf8(read.reason);
  EXPECT_EQ(read.rows.size(), 2u);
  // ASCII is the same either way.
  EXPECT_TRUE(sheetcsv::Import("a,b,1\n", {.encoding = sheetcsv::Encoding::Cp932}).Ok());
}

TEST(SheetCsv, RefusesARecordAtItsFourthFieldAndAFieldPastTheLimit) {
  // The fourth field is refused where it begins: nothing after it is read.
  sheetcsv::Importer importer({});
  ASSERT_TRUE(importer.Feed("a,b,1\nc,d,2"));
  EXPECT_FALSE(importer.Feed(","));
  // Once refused, the importer keeps refusing, and Finish still gives the first reason.
  EXPECT_FALSE(importer.Feed(std::string(1000, ',')));
  EXPECT_EQ(
      importer.Finish().reason,
      u"ファイルの2行目の欄が4個以上あります（区切りは「,」）。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。");
  // A memo past a mebibyte of the sheet file's bytes is refused with the line of the CSV, as a
  // field past what could become one is while it is being read.
  const std::string mebibyte(1024 * 1024, 'x');
  // One byte over: 1048576 and the "x" make 1048577. The check after it shows that a memo of
  // exactly 1048576 bytes is taken.
  EXPECT_EQ(sheetcsv::Import("a,b,1\nc,d,2\n\"" + mebibyte + "x\",e,3\n", {}).reason,
            u"ファイルの3行目のﾒﾓ1が長すぎます（1項目は1048576バイトまでです）。");
  EXPECT_TRUE(sheetcsv::Import(mebibyte + ",e,3\n", {}).Ok());
  sheetcsv::Importer endless({});
  ASSERT_TRUE(endless.Feed("a,"));
  bool refused = false;
  // The field never ends, so the refusal has to come while it is being read. Eight pieces bound
  // the loop without fixing which of them is refused.
  for (int k = 0; k < 8 && !refused; ++k) refused = !endless.Feed(mebibyte);
  EXPECT_TRUE(refused);
  EXPECT_EQ(endless.Finish().reason,
            u"ファイルの1行目のﾒﾓ2が長すぎます（1項目は1048576バイトまでです）。");
  // A header line skipped under --header may hold anything.
  EXPECT_EQ(
      sheetcsv::Import(std::string(100000, ',') + "\na,b,1\n", {.header = sheetcsv::Header::Always})
          .rows.size(),
      1u);
}

// Limits are enforced during Feed, so a caller can stop reading a long file as soon as Feed
// returns false.
TEST(SheetCsv, StopsReadingAtTheFirstRowOrByteTooMany) {
  // Fed line by line, the reading stops where row 302 ends, not at the end of the file.
  for (const bool header : {false, true}) {
    sheetcsv::Importer importer({});
    int fed = 0;
    if (header) {
      ASSERT_TRUE(importer.Feed("ﾒﾓ1,ﾒﾓ2,数値\r\n"));
    }
    for (int k = 1; k <= 1000; ++k) {
      // Counted before the call, so the refused line is included: 301 accepted and one refused
      // make 302. A header is fed outside the loop and moves only the line number in the message,
      // to 303.
      ++fed;
      if (!importer.Feed("r,," + std::to_string(k) + "\r\n")) break;
    }
    EXPECT_EQ(fed, 302) << header;
    const sheetcsv::ImportResult read = importer.Finish();
    EXPECT_EQ(read.reason, u"データが301件を超えています（ファイルの" +
                               Decimal(header ? 303 : 302) + u"行目から302件目が始まります）。");
    EXPECT_TRUE(read.rows.empty());
  }
  // Lines of a mebibyte each in pieces: refused at the piece that passes the limit.
  sheetcsv::Importer importer({});
  // 1048572 letters and the four bytes of ",,1\n" make a line of exactly 1048576 bytes. Sixty-four
  // of them reach the limit of 67108864 without passing it, while the memo and the number of rows
  // stay within their own limits.
  const std::string mebibyte = std::string(1024 * 1024 - 4, 'a') + ",,1\n";
  for (int k = 0; k < 64; ++k) ASSERT_TRUE(importer.Feed(mebibyte)) << k;
  // The first byte past the limit is refused, and so is whatever follows it.
  EXPECT_FALSE(importer.Feed("a"));
  EXPECT_FALSE(importer.Feed("b"));
  const sheetcsv::ImportResult read = importer.Finish();
  EXPECT_EQ(read.reason, u"ファイルが大きすぎます（CSVのファイルは67108864バイトまでです）。");
}

// Lists characters that the sheet file stores as a different one, so that they do not come back as
// typed. Each pair is named once however often it occurs: 〜 is in both rows but listed a single
// time. An empty string means that nothing changes.
TEST(SheetCsv, NamesTheCharactersASheetFileKeepsAsAnother) {
  EXPECT_EQ(sheetcsv::OneWayCharacters({{u"C:\\x", u"a〜b", 1, {}}, {u"\\", u"−〜", 2, {}}}),
            u"\\ → ¥、〜 → ～、− → －");
  // A yen sign comes back as typed, and so do the twins themselves.
  EXPECT_EQ(sheetcsv::OneWayCharacters({{u"¥500", u"～－", 1, {}}}), u"");
  EXPECT_EQ(sheetcsv::OneWayCharacters({}), u"");
}

}  // namespace
}  // namespace zabuki

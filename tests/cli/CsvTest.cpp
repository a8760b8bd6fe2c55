// The strict CSV reader and writer, and the conversion between CSV and a sheet's rows.

#include <gtest/gtest.h>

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

TEST(CsvParse, RecordsAndTheirLines) {
  struct Case {
    std::string bytes;
    std::vector<Fields> records;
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
    EXPECT_TRUE(parsed.records.empty()) << c.bytes;
  }
}

TEST(CsvWrite, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csv::Line({"plain", "", "12.5"}), "plain,,12.5\r\n");
  EXPECT_EQ(csv::Line({"a,b", "say \"hi\"", "x\ny"}), "\"a,b\",\"say \"\"hi\"\"\",\"x\ny\"\r\n");
  EXPECT_EQ(csv::Line({" lead", "trail ", "in side"}), "\" lead\",\"trail \",in side\r\n");
  // What the writer makes, the reader gives back.
  const Fields tricky = {"\"", ",", " ", "a\"\"b", "\r\n", ""};
  const csv::ParseResult back = csv::Parse(csv::Line(tricky));
  ASSERT_TRUE(back.Ok());
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(back.records[0].fields, tricky);
}

RowTable Rows(const std::vector<std::tuple<std::u16string, std::u16string, double>>& rows) {
  RowTable t;
  for (const auto& [m1, m2, v] : rows) {
    const int k = t.AppendRow(RowField::Memo1, m1).row;
    t.SetRowField(k, RowField::Memo2, m2);
    t.SetRowField(k, v);
  }
  return t;
}

TEST(SheetCsv, FormatsHeaderAndRowsInEitherEncoding) {
  const RowTable rows = Rows({{u"交通費", u"ﾀｸｼｰ, 深夜", 1380}, {u"", u"\"q\"", -2.5}});
  const std::string utf8 =
      "ﾒﾓ1,ﾒﾓ2,数値\r\n"
      "交通費,\"ﾀｸｼｰ, 深夜\",1380\r\n"
      ",\"\"\"q\"\"\",-2.5\r\n";
  EXPECT_EQ(sheetcsv::Format(rows, sheetcsv::Encoding::Utf8, false), utf8);
  EXPECT_EQ(sheetcsv::Format(rows, sheetcsv::Encoding::Utf8, true), "\xEF\xBB\xBF" + utf8);
  const auto cp932 = cp932::Encode(FromUtf8(utf8));
  ASSERT_TRUE(cp932);
  EXPECT_EQ(sheetcsv::Format(rows, sheetcsv::Encoding::Cp932, false), *cp932);
  EXPECT_EQ(sheetcsv::Format(RowTable{}, sheetcsv::Encoding::Utf8, false), "ﾒﾓ1,ﾒﾓ2,数値\r\n");
}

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
      {"memo,note,amount\na,b,12\nc,,-5E-1\n", two},
      // an empty number is 0, as an empty number field commits 0
      {"x,y,\n", {{u"x", u"y", 0, {}}}},
      {"ﾒﾓ1,ﾒﾓ2,数値\r\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const sheetcsv::ImportResult imported = sheetcsv::Import(c.bytes, sheetcsv::Encoding::Utf8);
    EXPECT_TRUE(imported.Ok()) << c.bytes << ToUtf8(imported.reason);
    EXPECT_EQ(imported.rows, c.rows) << c.bytes;
  }
  const auto sjis = cp932::Encode(u"表,ｶﾅ,7\r\n");
  ASSERT_TRUE(sjis);
  const sheetcsv::ImportResult fromCp932 = sheetcsv::Import(*sjis, sheetcsv::Encoding::Cp932);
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
      {"a,b,1\nc,d\n", Utf8,
       u"ファイルの2行目の欄が2個あります。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。"},
      {"a,b,1\n\nc,d,2\n", Utf8,
       u"ファイルの2行目の欄が1個あります。ﾒﾓ1、ﾒﾓ2、数値の3個にして下さい。"},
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
    const sheetcsv::ImportResult imported = sheetcsv::Import(c.bytes, c.encoding);
    EXPECT_EQ(imported.reason, c.reason) << c.bytes << "\n" << ToUtf8(imported.reason);
    EXPECT_TRUE(imported.rows.empty());
  }
  // 301 rows are what a sheet file can bring in.
  const sheetcsv::ImportResult full = sheetcsv::Import(rows301, Utf8);
  EXPECT_TRUE(full.Ok());
  EXPECT_EQ(full.rows.size(), 301u);
}

}  // namespace
}  // namespace zabuki

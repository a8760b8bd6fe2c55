// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// CSV as LibreOffice Calc writes it by default (cell contents as shown), made here from a small
// spreadsheet, read in UTF-8 and in Shift_JIS.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/SheetCsv.h"
#include "core/CodePage.h"
#include "core/Utf.h"
#include "tests/support/Files.h"
#include "tests/support/Program.h"

namespace zabuki {
namespace {

namespace fs = std::filesystem;

// The tests build a flat OpenDocument spreadsheet as a string, let soffice turn it into CSV inside
// a scratch folder, and compare what sheetcsv::Import reads from those bytes with rows written out
// by hand. A cell names a cell style, which points to a number style of the same name plus "N", so
// a style used in a row must be declared by the function that builds that sheet. The exported text
// itself is checked before it is imported, which tells a change in the export from a change in the
// reader. Two of the tests also pass the exported file to zabuki-cli. Without soffice on PATH each
// test skips before it writes a file.
fs::path OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / program;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// One text cell, or one number cell in the given style.
std::string Text(const std::string& text) {
  // The text goes into the XML unescaped, so callers must not pass & or < in it.
  return "<table:table-cell office:value-type=\"string\"><text:p>" + text +
         "</text:p></table:table-cell>";
}
// No shown text is stored with the number. LibreOffice has to make it from the value and the
// style, and that made text is what reaches the CSV file.
std::string Number(const std::string& style, const std::string& type, const std::string& value) {
  return "<table:table-cell table:style-name=\"" + style + "\" office:value-type=\"" + type + "\"" +
         (type == "currency" ? " office:currency=\"JPY\"" : "") + " office:value=\"" + value +
         "\"/>";
}

// A flat OpenDocument spreadsheet of one table, with these automatic styles.
std::string FlatSpreadsheet(const std::string& styles, const std::string& table) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document"
         " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
         " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
         " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
         " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
         " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
         " office:version=\"1.2\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
         "<office:automatic-styles>" +
         styles +
         "</office:automatic-styles>"
         "<office:body><office:spreadsheet><table:table table:name=\"S\">" +
         table + "</table:table></office:spreadsheet></office:body></office:document>\n";
}

// The cell style NAME, over the number style NAME + "N".
std::string CellStyle(const std::string& name) {
  // CellStyle("yen") declares the cell style "yen" over the number style "yenN"; the caller must
  // declare "yenN" itself.
  return "<style:style style:name=\"" + name +
         "\" style:family=\"table-cell\" style:data-style-name=\"" + name + "N\"/>";
}

// A template because the callers pass different containers: an array of std::string[3] and a
// vector of std::array. The reference keeps the plain array's length, which the range-for needs.
// Cells are finished markup from Text or Number.
template <typename Rows>
std::string TableRows(const Rows& rows) {
  std::string table;
  for (const auto& row : rows) {
    table += "<table:table-row>";
    for (const std::string& cell : row) table += cell;
    table += "</table:table-row>";
  }
  return table;
}

// Grouped digits, two decimals, and yen amounts with the full- and the half-width sign.
std::string Spreadsheet() {
  // The first row is a header that the importer must recognise unasked, since the test of this
  // sheet passes no header option and expects the rows from 家賃 on. The memo of 返金 is a cell
  // without content and that of 素 a cell with an empty paragraph; both are expected to read as
  // empty text.
  const std::string rows[][3] = {
      {Text("ﾒﾓ1"), Text("ﾒﾓ2"), Text("数値")},
      {Text("家賃"), Text("1月, 2月"), Number("grouped", "float", "120000")},
      {Text("返金"), "<table:table-cell/>", Number("grouped", "float", "-1234567")},
      {Text("端数"), Text("x"), Number("decimals", "float", "1234.5")},
      {Text("円1"), Text("y"), Number("wideYen", "currency", "5000")},
      {Text("円2"), Text("z"), Number("yen", "currency", "-300")},
      {Text("素"), Text(""), "<table:table-cell office:value-type=\"float\" office:value=\"7\"/>"},
  };
  // The decimal places are fixed, not a maximum: grouping(2) shows 1234.5 as 1,234.50, and
  // grouping(0) shows 120000 as 120,000.
  auto grouping = [](int decimals) {
    return "<number:number number:decimal-places=\"" + std::to_string(decimals) +
           "\" number:min-integer-digits=\"1\" number:grouping=\"true\"/>";
  };
  // Takes the full number style name, with its "N". No separate form for negatives is declared, so
  // -300 comes out with the minus before the sign, as -¥300.
  auto currency = [&](const std::string& name, const std::string& sign) {
    return "<number:currency-style style:name=\"" + name +
           "\"><number:currency-symbol number:language=\"ja\" number:country=\"JP\">" + sign +
           "</number:currency-symbol>" + grouping(0) + "</number:currency-style>";
  };
  return FlatSpreadsheet("<number:number-style style:name=\"groupedN\">" + grouping(0) +
                             "</number:number-style>"
                             "<number:number-style style:name=\"decimalsN\">" +
                             grouping(2) + "</number:number-style>" + currency("wideYenN", "￥") +
                             currency("yenN", "¥") + CellStyle("grouped") + CellStyle("decimals") +
                             CellStyle("wideYen") + CellStyle("yen"),
                         TableRows(rows));
}

// A spreadsheet of text cells and number cells in the given styles, with the number styles a
// Japanese book uses: grouped, △ or ▲ before a negative, 円 after, brackets, percent.
std::string Book(const std::vector<std::array<std::string, 3>>& rows) {
  // Returning std::string and not a bare literal lets the + chains below join it with string
  // literals.
  auto grouped = [] {
    return std::string(
        "<number:number number:decimal-places=\"0\" number:min-integer-digits=\"1\" "
        "number:grouping=\"true\"/>");
  };
  // A style whose negative numbers are written with these texts around them, without a sign.
  auto negative = [&](const std::string& name, const std::string& before,
                      const std::string& after) {
    // The style "N" shows zero and above as plain grouped digits, and its map hands values below
    // zero to "N-", which is declared first. "N-" has only the texts around the digits, so with
    // "triangle" -1234 shows as △1,234 while 300 stays 300. The < in the condition is escaped
    // because it stands in an XML attribute.
    return "<number:number-style style:name=\"" + name + "N-\" style:volatile=\"true\">" +
           (before.empty() ? "" : "<number:text>" + before + "</number:text>") + grouped() +
           (after.empty() ? "" : "<number:text>" + after + "</number:text>") +
           "</number:number-style><number:number-style style:name=\"" + name + "N\">" + grouped() +
           "<style:map style:condition=\"value()&lt;0\" style:apply-style-name=\"" + name +
           "N-\"/></number:number-style>";
  };
  // Every style is declared whichever rows are given, so a test may use any of them. Here "yen" is
  // a plain number followed by 円, used with the type "float", unlike the currency style of the
  // same name in Spreadsheet(). Percent has no grouping and shows 0.12 as 12%.
  return FlatSpreadsheet(
      "<number:number-style style:name=\"groupedN\">" + grouped() + "</number:number-style>" +
          negative("triangle", "△", "") + negative("blackTriangle", "▲", "") +
          negative("brackets", "(", ")") + "<number:number-style style:name=\"yenN\">" + grouped() +
          "<number:text>円</number:text></number:number-style>"
          "<number:percentage-style style:name=\"percentN\"><number:number "
          "number:decimal-places=\"0\" "
          "number:min-integer-digits=\"1\"/><number:text>%</number:text>"
          "</number:percentage-style>" +
          CellStyle("grouped") + CellStyle("triangle") + CellStyle("blackTriangle") +
          CellStyle("brackets") + CellStyle("yen") + CellStyle("percent"),
      TableRows(rows));
}

// The file LibreOffice exports: separator, quote and character set as its filter options name
// them (9 a tab, 59 a semicolon; 76 UTF-8, 64 Shift_JIS, 65535 UTF-16).
std::string Export(const fs::path& soffice, const fs::path& dir, const std::string& name,
                   const std::string& options) {
  // The caller must have written sheet.fods into dir first. The CSV takes its name from that file,
  // so each export needs its own folder name or it would replace the one before.
  const fs::path out = dir / name;
  const test::Finished converted = test::RunProgram(
      soffice, {"-env:UserInstallation=file://" + (dir / "profile").string(), "--headless",
                "--convert-to", "csv:Text - txt - csv (StarCalc):" + options, "--outdir",
                out.string(), (dir / "sheet.fods").string()});
  // ASSERT_EQ cannot be used in a function that returns a value, so a failed conversion is only
  // recorded here. The callers follow with an ASSERT on the text they get.
  EXPECT_EQ(converted.code, 0) << converted.out << converted.err;
  return test::ReadBytes(out / "sheet.csv");
}

TEST(SpreadsheetCsv, ReadsLibreOfficesTabAndSemicolonTextsInEveryEncoding) {
  const fs::path soffice = OnPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed (libreoffice-calc-nogui)";
  const test::ScratchFolder scratch;
  const fs::path& dir = scratch.Path();
  // A header with a comma inside a field, and grouped numbers: a comma in line 1 either way.
  test::WriteBytes(dir / "sheet.fods",
                   Book({{Text("項目"), Text("備考"), Text("金額(円, 税込)")},
                         {Text("家賃"), Text("1月分"), Number("grouped", "float", "120000")},
                         {Text("食費"), Text("昼, 夜"), Number("grouped", "float", "-800")}}));
  const std::vector<RowRecord> expected = {{u"家賃", u"1月分", 120000, {}},
                                           {u"食費", u"昼, 夜", -800, {}}};
  struct Case {
    const char* name;
    std::string options;
    sheetcsv::Encoding encoding;
    std::string lineOne;  // how line 1 starts in the file
  };
  // The name also serves as the folder of the export and the stem of the sheet file, so it must be
  // unique. The UTF-16 case asks for Utf8: the byte order mark has to override that choice.
  const Case cases[] = {
      {"tabs, UTF-8", "9,34,76", sheetcsv::Encoding::Utf8, "項目\t備考\t金額(円, 税込)"},
      // Excel's "Text (tab delimited)" is code page 932.
      {"tabs, Shift_JIS", "9,34,64", sheetcsv::Encoding::Cp932,
       "\x8D\x80\x96\xDA\t\x94\xF5\x8Dl\t"},
      // "Unicode text": UTF-16 with its byte order mark.
      {"tabs, UTF-16", "9,34,65535", sheetcsv::Encoding::Utf8, "\xFF\xFE\x05\x98\xEE\x76\t\x00"},
      {"semicolons, UTF-8", "59,34,76", sheetcsv::Encoding::Utf8, "項目;備考;金額(円, 税込)"},
  };
  for (const Case& c : cases) {
    const std::string csv = Export(soffice, dir, c.name, c.options);
    ASSERT_TRUE(csv.starts_with(c.lineOne)) << c.name << "\n" << csv;
    const sheetcsv::ImportResult read =
        sheetcsv::Import(csv, {.encoding = c.encoding, .header = sheetcsv::Header::Always});
    EXPECT_TRUE(read.Ok()) << c.name << ": " << ToUtf8(read.reason);
    EXPECT_EQ(read.rows, expected) << c.name << "\n" << csv;
    // Without --header, line 1 is taken for a row and refused for its number, not its fields.
    EXPECT_EQ(sheetcsv::Import(csv, {.encoding = c.encoding}).reason,
              u"ファイルの1行目の数値「金額(円, 税込)」は数値として読めません。1行目が見出しなら "
              u"--header を付けて下さい。")
        << c.name;

    // The program takes the file as it is.
    const fs::path sheet = dir / (std::string(c.name) + ".123");
    std::vector<std::string> fromCsv = {"from-csv", "--header",
                                        (dir / c.name / "sheet.csv").string(), sheet.string()};
    // The option follows the two paths here, while the last test puts it before them, so both
    // orders are covered.
    if (c.encoding == sheetcsv::Encoding::Cp932) fromCsv.push_back("--cp932");
    const test::Finished made = test::RunProgram(ZABUKI_CLI, fromCsv);
    EXPECT_EQ(made.code, 0) << c.name << ": " << made.err;
    // Row numbers start at 1 with 家賃, which shows that the header was not stored as a row, and the
    // amounts come back without grouping.
    EXPECT_EQ(test::RunProgram(ZABUKI_CLI, {"show", "--rows-only", sheet.string()}).out,
              "1\t家賃\t1月分\t120000\n2\t食費\t昼, 夜\t-800\n")
        << c.name;
  }
}

TEST(SpreadsheetCsv, ReadsTheNumbersJapaneseBooksWriteAndRefusesTheRest) {
  const fs::path soffice = OnPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed (libreoffice-calc-nogui)";
  const test::ScratchFolder scratch;
  const fs::path& dir = scratch.Path();
  test::WriteBytes(dir / "sheet.fods",
                   Book({{Text("返品"), Text("△"), Number("triangle", "float", "-1234")},
                         {Text("値引"), Text("▲"), Number("blackTriangle", "float", "-56789")},
                         {Text("家賃"), Text("円"), Number("yen", "float", "120000")},
                         {Text("入金"), Text("△ 正"), Number("triangle", "float", "300")},
                         {Text("括弧"), Text("()"), Number("brackets", "float", "-1234")},
                         {Text("率"), Text("%"), Number("percent", "percentage", "0.12")}}));
  for (const bool sjis : {false, true}) {
    const std::string name = sjis ? "sjis" : "utf8";
    std::string csv = Export(soffice, dir, name, sjis ? "44,34,64" : "44,34,76");
    const sheetcsv::Encoding encoding = sjis ? sheetcsv::Encoding::Cp932 : sheetcsv::Encoding::Utf8;
    const std::string shown = sjis ? *cp932::Encode(
                                         u"\"△1,234\"\n値引,▲,\"▲56,789\"\n"
                                         u"家賃,円,\"120,000円\"")
                                   : "\"△1,234\"\n値引,▲,\"▲56,789\"\n家賃,円,\"120,000円\"";
    ASSERT_NE(csv.find(shown), std::string::npos) << name << "\n" << csv;
    // The first four lines are ours to read; the bracketed negative is refused with its line.
    const sheetcsv::ImportResult refused = sheetcsv::Import(csv, {.encoding = encoding});
    EXPECT_EQ(refused.reason, u"ファイルの5行目の数値「(1,234)」は数値として読めません。") << name;
    const std::size_t fifth = csv.find(sjis ? *cp932::Encode(u"括弧") : "括弧");
    ASSERT_NE(fifth, std::string::npos);
    const std::string percent = csv.substr(csv.find('\n', fifth) + 1);
    EXPECT_EQ(sheetcsv::Import(percent, {.encoding = encoding}).reason,
              u"ファイルの1行目の数値「12%」は数値として読めません。1行目が見出しなら --header "
              u"を付けて下さい。")
        << name;
    csv.erase(fifth);
    const sheetcsv::ImportResult read = sheetcsv::Import(csv, {.encoding = encoding});
    EXPECT_TRUE(read.Ok()) << name << ": " << ToUtf8(read.reason);
    // △ and ▲ make a number negative only in the number column; as memo text they are kept. The
    // 300 of 入金 stays positive although its memo and its style both have the △.
    EXPECT_EQ(read.rows, (std::vector<RowRecord>{{u"返品", u"△", -1234, {}},
                                                 {u"値引", u"▲", -56789, {}},
                                                 {u"家賃", u"円", 120000, {}},
                                                 {u"入金", u"△ 正", 300, {}}}))
        << name;
  }
}

TEST(SpreadsheetCsv, ReadsWhatLibreOfficeWritesInUtf8AndShiftJis) {
  const fs::path soffice = OnPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed (libreoffice-calc-nogui)";
  const test::ScratchFolder scratch;
  const fs::path& dir = scratch.Path();
  test::WriteBytes(dir / "sheet.fods", Spreadsheet());

  const std::vector<RowRecord> expected = {
      {u"家賃", u"1月, 2月", 120000, {}}, {u"返金", u"", -1234567, {}}, {u"端数", u"x", 1234.5, {}},
      {u"円1", u"y", 5000, {}},           {u"円2", u"z", -300, {}},     {u"素", u"", 7, {}},
  };
  struct Case {
    const char* name;
    int characterSet;  // LibreOffice's number for the text encoding
    sheetcsv::Encoding encoding;
    std::vector<std::string> shown;  // how the numbers stand in the file, as shown
  };
  // The full-width yen literal is split after \x8f because the digit 5 would otherwise be read as
  // part of the hex escape. In Shift_JIS the half-width yen is the byte of the backslash, so the
  // importer must take \300 after a minus as yen. That field has no comma in it and is therefore
  // not quoted.
  const Case cases[] = {
      {"utf8",
       76,
       sheetcsv::Encoding::Utf8,
       {"\"120,000\"\n", "\"1,234.50\"", "\"￥5,000\"", ",-¥300"}},
      {"sjis",
       64,
       sheetcsv::Encoding::Cp932,
       {"\"120,000\"\n", "\"1,234.50\"",
        "\"\x81\x8f"
        "5,000\"",
        ",-\\300"}},
  };
  for (const Case& c : cases) {
    // A profile of its own, so that no other LibreOffice that runs gets in the way.
    const test::Finished converted = test::RunProgram(
        soffice,
        {"-env:UserInstallation=file://" + (dir / "profile").string(), "--headless", "--convert-to",
         "csv:Text - txt - csv (StarCalc):44,34," + std::to_string(c.characterSet), "--outdir",
         (dir / c.name).string(), (dir / "sheet.fods").string()});
    ASSERT_EQ(converted.code, 0) << converted.out << converted.err;
    const std::string csv = test::ReadBytes(dir / c.name / "sheet.csv");
    for (const std::string& shown : c.shown)
      ASSERT_NE(csv.find(shown), std::string::npos) << c.name << ": " << shown << "\n" << csv;
    const sheetcsv::ImportResult read = sheetcsv::Import(csv, {.encoding = c.encoding});
    EXPECT_TRUE(read.Ok()) << c.name << ": " << ToUtf8(read.reason);
    // Signs and grouping must be gone from the values: "￥5,000" reads as 5000, -¥300 as -300 and
    // "1,234.50" as 1234.5.
    EXPECT_EQ(read.rows, expected) << c.name << "\n" << csv;

    // The program takes the file as it is.
    const fs::path sheet = dir / (std::string(c.name) + ".123");
    std::vector<std::string> fromCsv = {"from-csv", (dir / c.name / "sheet.csv").string(),
                                        sheet.string()};
    // Inserted at position 1, because the command name from-csv has to stay the first argument.
    if (c.encoding == sheetcsv::Encoding::Cp932) fromCsv.insert(fromCsv.begin() + 1, "--cp932");
    const test::Finished made = test::RunProgram(ZABUKI_CLI, fromCsv);
    EXPECT_EQ(made.code, 0) << c.name << ": " << made.err;
    EXPECT_TRUE(fs::exists(sheet)) << c.name;
  }
}

}  // namespace
}  // namespace zabuki

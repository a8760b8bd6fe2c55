// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// CSV as LibreOffice Calc writes it by default (cell contents as shown), made here from a small
// spreadsheet, read in UTF-8 and in Shift_JIS.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/SheetCsv.h"
#include "core/Utf.h"
#include "tests/support/Files.h"
#include "tests/support/Program.h"

namespace zabuki {
namespace {

namespace fs = std::filesystem;

// Returns the first executable match in the order of PATH, or an empty path if there is none,
// which callers test with empty().
fs::path OnPath(const std::string& program) {
  // getenv gives null for an unset variable, and a stream cannot be built from null; the empty
  // string simply yields no folders.
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / program;
    // Empty entries, as in "a::b", are skipped; joined with the program they would give a bare
    // relative name and so look in the current folder.
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// One text cell, or one number cell in the given style.
std::string Text(const std::string& text) {
  // The text goes into the XML as it stands, so it must not hold characters that need escaping,
  // such as & or <.
  return "<table:table-cell office:value-type=\"string\"><text:p>" + text +
         "</text:p></table:table-cell>";
}
std::string Number(const std::string& style, const std::string& type, const std::string& value) {
  // The cell has a value but no text of its own, so what the CSV shows has to come from the style.
  // A currency cell also names its currency.
  return "<table:table-cell table:style-name=\"" + style + "\" office:value-type=\"" + type + "\"" +
         (type == "currency" ? " office:currency=\"JPY\"" : "") + " office:value=\"" + value +
         "\"/>";
}

// Grouped digits, two decimals, and yen amounts with the full- and the half-width sign.
std::string Spreadsheet() {
  // The header cells match the header that Import drops by itself. The comma in 1月, 2月 and the
  // grouped digits force quotes, one memo cell is missing its content entirely, and the last
  // number has no style, so it is shown plain.
  const std::string rows[][3] = {
      {Text("ﾒﾓ1"), Text("ﾒﾓ2"), Text("数値")},
      {Text("家賃"), Text("1月, 2月"), Number("grouped", "float", "120000")},
      {Text("返金"), "<table:table-cell/>", Number("grouped", "float", "-1234567")},
      {Text("端数"), Text("x"), Number("decimals", "float", "1234.5")},
      {Text("円1"), Text("y"), Number("wideYen", "currency", "5000")},
      {Text("円2"), Text("z"), Number("yen", "currency", "-300")},
      {Text("素"), Text(""), "<table:table-cell office:value-type=\"float\" office:value=\"7\"/>"},
  };
  std::string table;
  for (const auto& row : rows)
    table += "<table:table-row>" + row[0] + row[1] + row[2] + "</table:table-row>";
  // With 0 decimals 120000 is shown as 120,000; with 2, 1234.5 becomes 1,234.50.
  auto grouping = [](int decimals) {
    return "<number:number number:decimal-places=\"" + std::to_string(decimals) +
           "\" number:min-integer-digits=\"1\" number:grouping=\"true\"/>";
  };
  // Takes the full name of the data style, N included, unlike cellStyle below, which adds the N
  // itself.
  auto currency = [&](const std::string& name, const std::string& sign) {
    return "<number:currency-style style:name=\"" + name +
           "\"><number:currency-symbol number:language=\"ja\" number:country=\"JP\">" + sign +
           "</number:currency-symbol>" + grouping(0) + "</number:currency-style>";
  };
  // Links the cell style that Number names to its data style: yen points to yenN. A new style
  // needs both halves under matching names.
  auto cellStyle = [](const std::string& name) {
    return "<style:style style:name=\"" + name +
           "\" style:family=\"table-cell\" style:data-style-name=\"" + name + "N\"/>";
  };
  // The whole spreadsheet is one flat XML document, with the styles declared ahead of the table
  // that uses them.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document"
         " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
         " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
         " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
         " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
         " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
         " office:version=\"1.2\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
         "<office:automatic-styles>"
         "<number:number-style style:name=\"groupedN\">" +
         grouping(0) +
         "</number:number-style>"
         "<number:number-style style:name=\"decimalsN\">" +
         grouping(2) + "</number:number-style>" + currency("wideYenN", "￥") +
         currency("yenN", "¥") + cellStyle("grouped") + cellStyle("decimals") +
         cellStyle("wideYen") + cellStyle("yen") +
         "</office:automatic-styles>"
         "<office:body><office:spreadsheet><table:table table:name=\"S\">" +
         table + "</table:table></office:spreadsheet></office:body></office:document>\n";
}

TEST(SpreadsheetCsv, ReadsWhatLibreOfficeWritesInUtf8AndShiftJis) {
  const fs::path soffice = OnPath("soffice");
  // Ends the test here as skipped, so a machine without LibreOffice does not report a failure.
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed (libreoffice-calc-nogui)";
  const test::ScratchFolder scratch;
  // A reference into scratch, which therefore has to live until the end of the test.
  const fs::path& dir = scratch.Path();
  test::WriteBytes(dir / "sheet.fods", Spreadsheet());

  // The values behind the cells, not the text shown: 1,234.50 must read as 1234.5 and -¥300 as
  // -300. The header row is absent because Import drops it.
  const std::vector<RowRecord> expected = {
      {u"家賃", u"1月, 2月", 120000, {}}, {u"返金", u"", -1234567, {}}, {u"端数", u"x", 1234.5, {}},
      {u"円1", u"y", 5000, {}},           {u"円2", u"z", -300, {}},     {u"素", u"", 7, {}},
  };
  struct Case {
    const char* name;
    int characterSet;  // LibreOffice's number for the text encoding
    sheetcsv::Encoding encoding;
    // Checked before the import, so that the test fails if LibreOffice stops writing grouped
    // digits and yen signs, instead of passing on plain numbers.
    std::vector<std::string> shown;  // how the numbers stand in the file, as shown
  };
  // In Shift_JIS the full-width yen sign is the bytes 81 8F, while the half-width one arrives as a
  // backslash. The literal is split after \x8f so that the 5 is not read as part of the escape.
  // -¥300 has no comma and thus no quotes.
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
    // Without a successful conversion there is no CSV to read, so the test stops here and prints
    // what the converter said.
    ASSERT_EQ(converted.code, 0) << converted.out << converted.err;
    // The converter names its output after the input, so both cases make a sheet.csv; the folder
    // named after the case keeps them apart.
    const std::string csv = test::ReadBytes(dir / c.name / "sheet.csv");
    for (const std::string& shown : c.shown)
      ASSERT_NE(csv.find(shown), std::string::npos) << c.name << ": " << shown << "\n" << csv;
    const sheetcsv::ImportResult read = sheetcsv::Import(csv, {.encoding = c.encoding});
    EXPECT_TRUE(read.Ok()) << c.name << ": " << ToUtf8(read.reason);
    EXPECT_EQ(read.rows, expected) << c.name << "\n" << csv;

    // The program takes the file as it is.
    const fs::path sheet = dir / (std::string(c.name) + ".123");
    // The subcommand comes first, then the CSV to read and the sheet file to write.
    std::vector<std::string> fromCsv = {"from-csv", (dir / c.name / "sheet.csv").string(),
                                        sheet.string()};
    // Inserted at index 1, the option stands right after the subcommand and before the two paths:
    // from-csv --cp932 sheet.csv sjis.123.
    if (c.encoding == sheetcsv::Encoding::Cp932) fromCsv.insert(fromCsv.begin() + 1, "--cp932");
    const test::Finished made = test::RunProgram(ZABUKI_CLI, fromCsv);
    EXPECT_EQ(made.code, 0) << c.name << ": " << made.err;
    // Covers the exit code and the existence of the file; the rows themselves were compared
    // through Import above.
    EXPECT_TRUE(fs::exists(sheet)) << c.name;
  }
}

}  // namespace
}  // namespace zabuki

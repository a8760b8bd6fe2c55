// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/PrintJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/Utf.h"
#include "tests/print/RecordingPrinter.h"

namespace zabuki {
namespace {

using test::PlacedRule;
using test::PlacedText;
using test::PrinterOp;
using test::RecordingPrinter;

// Taking the records by value lets callers pass a braced list or move a vector in, and the vector
// is then moved on into ReplaceRows. The table is filled in one call, so its rows stand in the
// order given, which the tests rely on when they look for row k at a certain line.
RowTable Rows(std::vector<RowRecord> records) {
  RowTable table;
  table.ReplaceRows(std::move(records));
  return table;
}

// Both memos stay empty, so the two memo columns keep their least width and only the values decide
// where the table ends.
RowTable Values(const std::vector<double>& values) {
  std::vector<RowRecord> records;
  for (double value : values) records.push_back({u"", u"", value, {}});
  return Rows(std::move(records));
}

// Rows whose memo 1 is the row number and whose value is the row number.
RowTable NumberedRows(int n) {
  std::vector<RowRecord> records;
  // Counting starts at 1 so that the text of a row, its value and the k of the page formulas in
  // PaginationTest are the same number.
  for (int k = 1; k <= n; ++k) {
    records.push_back({FromUtf8(std::to_string(k)), u"", static_cast<double>(k), {}});
  }
  return Rows(std::move(records));
}

// The paper height is worked out from the line height the printer holds at this moment, 1.25 by
// default: 55 lines give (55 + 5 + 0.5) * 1.25 * 240 = 18150 twips. A test that changes lineHeight
// afterwards has to set the paper again.
RecordingPrinter PrinterWithLines(int lines) {
  RecordingPrinter printer;
  printer.SetLinesPerPage(lines);
  return printer;
}

// Texts come back in the order they were printed, so on a table row index 0 is memo 1, 1 is memo 2
// and 2 is the number. Comparing y exactly works because whole multiples of the 1.25 line height
// are exact in a double and divide back to whole lines.
std::vector<PlacedText> TextsOnLine(const RecordingPrinter& printer, int page, double y) {
  std::vector<PlacedText> found;
  for (const PlacedText& t : printer.Texts()) {
    if (t.page == page && t.y == y) found.push_back(t);
  }
  return found;
}

// The x of every vertical rule spanning line y to y + 1 on page 1.
std::set<double> VerticalRulesAt(const RecordingPrinter& printer, double y) {
  std::set<double> xs;
  for (const PlacedRule& r : printer.Rules()) {
    // Only rules exactly one line long count, so a single rule drawn down the whole table would
    // not be found. The set drops duplicates: a rule drawn twice at the same x passes here.
    if (r.page == 1 && r.x1 == r.x2 && r.y1 == y && r.y2 == y + 1) xs.insert(r.x1);
  }
  return xs;
}

// Pins the exact order of the device calls for one row. Font and scale are set before anything is
// measured, bold goes on for the header and off before the rows, and the position is set before
// each text. Each column takes its text width plus two cells, so with widths 2, 2 and 1 the rules
// stand at 10, 14, 18 and 21 and the texts one cell right of the rule before them.
TEST(PrintJobTest, DrivesTheDeviceStepByStep) {
  RecordingPrinter printer = PrinterWithLines(55);
  const PrintResult result =
      RunPrintJob(printer, Rows({{u"ab", u"ﾒﾓ", 5, {}}}), u"家計簿", u"メモ");

  EXPECT_EQ(result.outcome, PrintOutcome::Printed);
  EXPECT_EQ(result.pages, 1);
  const std::vector<std::string> expected = {
      "FontName ＭＳ 明朝", "FontSize 11", "ScaleMode 4", "TextWidth A", "TextHeight A", "Height",
      // page header
      "FontBold 1", "CurrentX 10", "CurrentY 0", "Print 家計簿 (1ﾍﾟｰｼﾞ)  合計=5  平均=5",
      "CurrentX 10", "CurrentY 2", "Print メモ", "Line 10,4 21,4", "FontBold 0",
      // row 1 at line 4: r = 2, s = 2, v = 1
      "CurrentX 11", "CurrentY 4", "Print ab", "CurrentX 15", "CurrentY 4", "Print ﾒﾓ",
      "CurrentX 19", "CurrentY 4", "Print 5", "Line 10,5 21,5", "Line 10,4 10,5", "Line 14,4 14,5",
      "Line 18,4 18,5", "Line 21,4 21,5", "EndDoc"};
  EXPECT_EQ(printer.Transcript(), expected);
}

TEST(PrintJobTest, PlacesColumnsByTheWidestTexts) {
  // Widths: memo 1 up to 8 (four double-byte characters), memo 2 up to 4 (two half-width
  // katakana and two ASCII), number up to 6.
  RecordingPrinter printer = PrinterWithLines(55);
  RunPrintJob(printer, Rows({{u"数値合計", u"x", -12.5, {}}, {u"abc", u"ﾒﾓab", 123456, {}}}), u"",
              u"");

  for (int line : {4, 5}) {
    SCOPED_TRACE(line);
    // From 10, the widths 8, 4 and 6 plus two cells each give 10 + 10 = 20, 20 + 6 = 26 and 26 + 8
    // = 34.
    EXPECT_EQ(VerticalRulesAt(printer, line), (std::set<double>{10, 20, 26, 34}));
    const std::vector<PlacedText> texts = TextsOnLine(printer, 1, line);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].x, 11);
    EXPECT_EQ(texts[1].x, 21);
    EXPECT_EQ(texts[2].x, 27);
    EXPECT_EQ(texts[2].text.size(), 6u);  // cells 27 to 32
    for (const PlacedText& t : texts) EXPECT_FALSE(t.bold);
  }
  // "-12.5" has five characters and is padded on the left to the six of "123456", so both numbers
  // end in the same cell.
  EXPECT_EQ(ToUtf8(TextsOnLine(printer, 1, 4)[2].text), " -12.5");
  EXPECT_EQ(ToUtf8(TextsOnLine(printer, 1, 5)[2].text), "123456");

  std::vector<double> horizontalLines;
  for (const PlacedRule& r : printer.Rules()) {
    // Vertical rules are skipped; what remains must span the table's full width, from 10 to 34.
    if (r.y1 != r.y2) continue;
    EXPECT_EQ(r.x1, 10);
    EXPECT_EQ(r.x2, 34);
    horizontalLines.push_back(r.y1);
  }
  // Two rows make three rules: one above the first row, drawn with the header, and one below each
  // row. A rule drawn twice would show here, since this is a vector and not a set.
  EXPECT_EQ(horizontalLines, (std::vector<double>{4, 5, 6}));
}

TEST(PrintJobTest, RightAlignsNumbersAndPrintsEmptyMemoColumns) {
  RecordingPrinter printer = PrinterWithLines(55);
  RunPrintJob(printer, Values({3, 100, -12.5}), u"", u"");

  // r = s = 0: both memo columns are two empty cells wide; v = 5, the width of "-12.5".
  EXPECT_EQ(VerticalRulesAt(printer, 4), (std::set<double>{10, 12, 14, 21}));
  const char* expected[] = {"    3", "  100", "-12.5"};
  for (int i = 0; i < 3; ++i) {
    // Empty memos are still printed as empty texts, so each row has three entries and the number
    // stays at index 2.
    const std::vector<PlacedText> texts = TextsOnLine(printer, 1, 4 + i);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].x, 11);
    EXPECT_EQ(texts[0].text, u"");
    EXPECT_EQ(texts[1].x, 13);
    EXPECT_EQ(texts[1].text, u"");
    EXPECT_EQ(texts[2].x, 15);
    EXPECT_EQ(ToUtf8(texts[2].text), expected[i]);
  }
}

// Calls the title function directly, for values a small sheet does not reach: a page number of two
// digits, a negative total, and an average large enough for exponent form. An empty title is
// replaced by 無題.
TEST(PageTitleLineTest, JoinsTitlePageTotalAndAverage) {
  struct Case {
    std::u16string_view title;
    int page;
    double total, average;
    const char* expected;
  } cases[] = {
      {u"家計簿", 1, 250.5, 83.5, "家計簿 (1ﾍﾟｰｼﾞ)  合計=250.5  平均=83.5"},
      {u"", 1, 0, 0, "無題 (1ﾍﾟｰｼﾞ)  合計=0  平均=0"},
      {u"x", 12, -3, 1e15, "x (12ﾍﾟｰｼﾞ)  合計=-3  平均=1E+15"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(PageTitleLine(c.title, c.page, c.total, c.average)), c.expected);
  }
}

TEST(PrintJobTest, HeaderCarriesTheWholeSheetFigures) {
  struct Case {
    std::vector<double> values;
    std::u16string_view title;
    const char* expected;
  } cases[] = {
      {{100, 50.5, 100}, u"家計簿", "家計簿 (1ﾍﾟｰｼﾞ)  合計=250.5  平均=83.5"},
      {{5, -5}, u"", "無題 (1ﾍﾟｰｼﾞ)  合計=0  平均=0"},
  };
  // The figures are taken over all rows: 100 + 50.5 + 100 = 250.5, and 250.5 / 3 = 83.5. The
  // second case cancels to zero, which must print as a plain 0.
  for (const Case& c : cases) {
    RecordingPrinter printer = PrinterWithLines(55);
    RunPrintJob(printer, Values(c.values), c.title, u"");
    const std::vector<PlacedText> title = TextsOnLine(printer, 1, 0);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].x, 10);
    EXPECT_TRUE(title[0].bold);
    EXPECT_EQ(ToUtf8(title[0].text), c.expected);
  }
}

TEST(PrintJobTest, EmptySheetMemoLeavesLineTwoEmpty) {
  RecordingPrinter printer = PrinterWithLines(55);
  RunPrintJob(printer, Values({1}), u"t", u"");
  const std::vector<PlacedText> memo = TextsOnLine(printer, 1, 2);
  ASSERT_EQ(memo.size(), 1u);
  EXPECT_EQ(memo[0].text, u"");
}

struct PaginationCase {
  int linesPerPage;
  int rows;
  int pages;
};

// GoogleTest finds this operator through the namespace of PaginationCase and uses it to name the
// parameter in failure messages.
std::ostream& operator<<(std::ostream& os, const PaginationCase& c) {
  return os << "N=" << c.linesPerPage << " rows=" << c.rows;
}

class PaginationTest : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(PaginationTest, FillsPagesAndNeverEndsWithAnEmptyOne) {
  const auto [N, n, pages] = GetParam();
  const int rowsPerPage = N - 4;
  RecordingPrinter printer = PrinterWithLines(N);
  const PrintResult result = RunPrintJob(printer, NumberedRows(n), u"帳簿", u"月末の集計");

  ASSERT_EQ(result.outcome, PrintOutcome::Printed);
  EXPECT_EQ(result.pages, pages);
  // NewPage comes only between pages. One more call than this would mean a blank sheet at the end,
  // when the last row just fills its page.
  EXPECT_EQ(printer.Count(PrinterOp::NewPage), pages - 1);
  EXPECT_EQ(printer.Count(PrinterOp::EndDoc), 1);
  EXPECT_EQ(printer.calls.back().op, PrinterOp::EndDoc);

  // Values 1..n: the total and average of the whole sheet on every page.
  const std::string total = std::to_string(n * (n + 1) / 2);
  // The average of 1..n is (n + 1) / 2, written without floating point: n = 51 gives "26", n = 52
  // gives "26.5".
  const std::string average =
      n % 2 == 1 ? std::to_string((n + 1) / 2) : std::to_string(n / 2) + ".5";
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const std::vector<PlacedText> title = TextsOnLine(printer, page, 0);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(ToUtf8(title[0].text),
              "帳簿 (" + std::to_string(page) + "ﾍﾟｰｼﾞ)  合計=" + total + "  平均=" + average);
    const std::vector<PlacedText> memo = TextsOnLine(printer, page, 2);
    ASSERT_EQ(memo.size(), 1u);
    EXPECT_EQ(memo[0].x, 10);
    EXPECT_TRUE(memo[0].bold);
    EXPECT_EQ(ToUtf8(memo[0].text), "月末の集計");
  }

  // Row k stands on page (k - 1) / rowsPerPage + 1 at line 4 + (k - 1) % rowsPerPage.
  std::vector<PlacedText> memo1;
  for (const PlacedText& t : printer.Texts()) {
    // Cell 11 belongs to memo 1 alone: title and sheet memo start at 10, the other columns further
    // right.
    if (t.x == 11) memo1.push_back(t);
  }
  // Has to be an ASSERT, because the loop below indexes memo1 up to n - 1.
  ASSERT_EQ(memo1.size(), static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    const PlacedText& t = memo1[k - 1];
    EXPECT_EQ(ToUtf8(t.text), std::to_string(k));
    EXPECT_EQ(t.page, (k - 1) / rowsPerPage + 1) << "row " << k;
    EXPECT_EQ(t.y, 4 + (k - 1) % rowsPerPage) << "row " << k;
  }
  // The last row of a full page stands on line N - 1 and its lower rule on N, the lowest line
  // allowed.
  for (const PlacedRule& r : printer.Rules()) EXPECT_LE(std::max(r.y1, r.y2), N);
}

// The pairs sit on both sides of a page break: 51 rows fill one page and 52 need two, 102 fill two
// and 103 need three. With N = 5 each page holds one row; with N = 6 it holds two, so 301 rows
// take 151 pages.
INSTANTIATE_TEST_SUITE_P(Pages, PaginationTest,
                         ::testing::Values(PaginationCase{55, 1, 1}, PaginationCase{55, 51, 1},
                                           PaginationCase{55, 52, 2}, PaginationCase{55, 102, 2},
                                           PaginationCase{55, 103, 3}, PaginationCase{5, 3, 3},
                                           PaginationCase{6, 301, 151}));

// An empty table is refused before the device is even asked whether it has failed, hence no
// failure query either.
TEST(PrintJobTest, RefusesAnEmptySheetWithoutTouchingTheDevice) {
  RecordingPrinter printer = PrinterWithLines(55);
  const PrintResult result = RunPrintJob(printer, RowTable(), u"t", u"m");
  EXPECT_EQ(result.outcome, PrintOutcome::NothingToPrint);
  EXPECT_EQ(result.reason, kNothingToPrint);
  EXPECT_EQ(ToUtf8(result.reason), "印刷するデータがありません");
  EXPECT_TRUE(printer.calls.empty());
  EXPECT_EQ(printer.failureQueries, 0);
}

// Separates paper that is too short from measurements that cannot be used. The first height equals
// SetLinesPerPage(4), one line less than header and one row need. NaN has its own case because
// comparisons such as <= 0 are false for it.
TEST(PrintJobTest, RefusesUnusablePaperAfterMeasuringOnly) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double w, h, paperHeight;
    PrintOutcome outcome;
    std::u16string_view reason;
  } cases[] = {
      {"N = 4", 0.75, 1.25, 9.5 * 1.25 * 240, PrintOutcome::PaperTooShort, kPaperTooShort},
      {"no height", 0.75, 1.25, 0, PrintOutcome::PaperTooShort, kPaperTooShort},
      {"negative height", 0.75, 1.25, -1e6, PrintOutcome::PaperTooShort, kPaperTooShort},
      {"zero line height", 0.75, 0, 14400, PrintOutcome::DeviceFailed, kPrinterCannotMeasure},
      {"zero cell width", 0, 1.25, 14400, PrintOutcome::DeviceFailed, kPrinterCannotMeasure},
      {"NaN line height", 0.75, kNaN, 14400, PrintOutcome::DeviceFailed, kPrinterCannotMeasure},
      {"endless paper", 0.75, 1.25, kInf, PrintOutcome::DeviceFailed, kPrinterCannotMeasure},
  };
  const std::vector<std::string> measuring = {"FontName ＭＳ 明朝", "FontSize 11",  "ScaleMode 4",
                                              "TextWidth A",        "TextHeight A", "Height"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingPrinter printer;
    printer.cellWidth = c.w;
    printer.lineHeight = c.h;
    printer.paperHeight = c.paperHeight;
    const PrintResult result = RunPrintJob(printer, Values({1, 2}), u"t", u"m");
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(result.pages, 0);
    // The transcript must end with the measuring calls: no text, page break or EndDoc may follow,
    // or a refused job could still feed paper.
    EXPECT_EQ(printer.Transcript(), measuring);
  }
}

TEST(PrintJobTest, FivePrintedLinesAreTheShortestPaper) {
  RecordingPrinter printer = PrinterWithLines(5);
  EXPECT_EQ(RunPrintJob(printer, Values({1}), u"t", u"m").outcome, PrintOutcome::Printed);
  RecordingPrinter huge;
  huge.paperHeight = 1e300;  // far more lines than an int holds: everything on one page
  const PrintResult result = RunPrintJob(huge, NumberedRows(301), u"t", u"m");
  EXPECT_EQ(result.outcome, PrintOutcome::Printed);
  EXPECT_EQ(result.pages, 1);
}

// Lets the device fail once at each call of a job. The 52 rows make two pages, so the failing call
// is also the page break, the second header and the final EndDoc.
TEST(PrintJobTest, StopsAtTheCallWhereTheDeviceFails) {
  const RowTable rows = NumberedRows(52);
  RecordingPrinter healthy = PrinterWithLines(55);
  ASSERT_EQ(RunPrintJob(healthy, rows, u"t", u"m").outcome, PrintOutcome::Printed);
  // The healthy run only supplies the number of calls, so the loop follows by itself when the
  // job's sequence changes.
  const std::size_t callCount = healthy.calls.size();

  for (std::size_t failAt = 1; failAt <= callCount; ++failAt) {
    RecordingPrinter printer = PrinterWithLines(55);
    printer.failAtCall = failAt;
    const PrintResult result = RunPrintJob(printer, rows, u"t", u"m");
    ASSERT_EQ(result.outcome, PrintOutcome::DeviceFailed) << "failing at call " << failAt;
    EXPECT_EQ(result.reason, printer.failReason);
    // Nothing reaches the device after the failing call.
    ASSERT_EQ(printer.calls.size(), failAt);
  }
}

TEST(PrintJobTest, DeviceFailedFromTheStartGetsNoCall) {
  // Needs its own type, since failAtCall reports only after a call has been recorded and its 0
  // means never.
  struct AlwaysFailing : RecordingPrinter {
    std::u16string Failure() const override { return u"プリンターがありません。"; }
  } failing;
  failing.SetLinesPerPage(55);
  const PrintResult result = RunPrintJob(failing, Values({1}), u"t", u"m");
  EXPECT_EQ(result.outcome, PrintOutcome::DeviceFailed);
  EXPECT_EQ(ToUtf8(result.reason), "プリンターがありません。");
  EXPECT_TRUE(failing.calls.empty());
}

}  // namespace
}  // namespace zabuki

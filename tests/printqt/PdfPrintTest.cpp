// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The printout read back from real PDF files: pages, headers, rows and where the text stands.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Utf.h"
#include "core/qt/QtText.h"
#include "print/PrintJob.h"
#include "print/qt/QtPrinterDevice.h"
#include "print/qt/SheetPrinting.h"
#include "sheetfile/SheetFile.h"
#include "tests/printqt/PdfTools.h"

namespace zabuki {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::PdfPageCount;
using test::PdfPageText;
using test::Squeezed;

// Holds full-width and half-width katakana with a blank between. PdfPageText returns text without
// white space, so this memo has to go through Squeezed before it is looked up on a page.
constexpr std::u16string_view kSheetMemo = u"テスト用のシート ﾒﾓ";
constexpr double kPdfMarginPoints = 18;  // the quarter inch PrintToPdfFile leaves unprinted
// A twip is a twentieth of a point, so the division by 20 gives points, the unit in which PdfWords
// reports positions.
constexpr double kPointsPerCellUnit = kTwipsPerHorizontalUnit / 20;
constexpr double kPointsPerLineUnit = kTwipsPerVerticalUnit / 20;

// Uses the margin of PrintToPdfFile on all four sides, so pages printed through the device alone
// and pages from PrintToPdfFile leave the same border.
QPageLayout Paper(QPageSize::PageSizeId id) {
  return QPageLayout(
      QPageSize(id), QPageLayout::Portrait,
      QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints),
      QPageLayout::Point);
}

// What the device measures on a paper: cell width, line height and lines per page.
struct Measures {
  // Both are in the device's own units. They become points only when multiplied by
  // kPointsPerCellUnit or kPointsPerLineUnit.
  double w, h;
  // Counts every line of a page, the ones above the rows included, so it is larger than the number
  // of rows that fit.
  int N;
};

// Measures against a PDF writer that writes to memory, so no file is needed and nothing is
// printed. The layout is set before the device is built on the writer, so the figures belong to
// the paper asked for.
Measures MeasuresOn(QPageSize::PageSizeId paper) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageLayout(Paper(paper));
  QtPrinterDevice device(writer);
  const int N = test::LinesPerPage(device);
  return {device.TextWidth(u"A"), device.TextHeight(u"A"), N};
}

// The print job on a PDF file of any paper, through the device alone.
PrintResult PrintPdfOn(QPageSize::PageSizeId paper, const QString& path, const RowTable& rows) {
  QFile file(path);
  // The caller asserts on the outcome and prints the reason, so a file that does not open shows up
  // there as "test file" with 0 pages.
  if (!file.open(QIODevice::WriteOnly)) return {PrintOutcome::DeviceFailed, u"test file", 0};
  QPdfWriter writer(&file);
  writer.setPageLayout(Paper(paper));
  QtPrinterDevice device(writer);
  // Device, writer and file are destroyed in the reverse of their declaration when this returns,
  // so the file is closed before the caller reads it back from its path.
  return RunPrintJob(device, rows, u"", kSheetMemo);
}

// GoogleTest builds a new fixture for each test, so each one has a folder of its own that goes
// away with it. Tests can therefore reuse names such as out.pdf and can check the full contents of
// the folder.
class PdfPrintTest : public testing::Test {
protected:
  QString PathOf(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

// Prints numbered sheets, works out from the measured lines per page which row belongs on which
// page, and compares that with the text read back. A row has to be on its own page and absent from
// the others, so both lost and repeated rows at a page break fail.
TEST_F(PdfPrintTest, EveryPageCarriesItsHeaderAndItsShareOfRows) {
  struct Case {
    const char* name;
    QPageSize::PageSizeId paper;
    bool throughPrintToPdfFile;
    // A function and not a number, because how many rows fill a page is known only after the paper
    // has been measured.
    std::function<int(int rowsPerPage)> rows;
  };
  const Case cases[] = {
      {"52 rows on A4, as the window saves them", QPageSize::A4, true, [](int) { return 52; }},
      {"52 rows on A5", QPageSize::A5, false, [](int) { return 52; }},
      {"a full A5 page", QPageSize::A5, false, [](int perPage) { return perPage; }},
      {"one row more than an A5 page", QPageSize::A5, false,
       [](int perPage) { return perPage + 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int perPage = MeasuresOn(c.paper).N - 4;  // rows stand on lines 4 to N - 1
    // The page count and the row check below divide by perPage.
    ASSERT_GT(perPage, 0);
    const int rowCount = c.rows(perPage);
    const RowTable rows = test::NumberedSheet(rowCount);
    // The cases share this path, each printing over the file of the one before, so a case has to
    // finish reading before the next one starts.
    const QString pdf = PathOf(u"sheet.pdf"_s);
    // PrintToPdfFile takes no paper, so a case that goes through it has to name A4 as its paper
    // for the measures to fit the result.
    const PrintResult result = c.throughPrintToPdfFile ? PrintToPdfFile(pdf, rows, u"", kSheetMemo)
                                                       : PrintPdfOn(c.paper, pdf, rows);
    ASSERT_EQ(result.outcome, PrintOutcome::Printed) << ToUtf8(result.reason);

    // Division rounded up. If 46 rows fit, 46 rows give (46 + 45) / 46 = 1 page, while 47 give 92
    // / 46 = 2.
    const int pages = (rowCount + perPage - 1) / perPage;
    EXPECT_EQ(result.pages, pages);
    // The skip returns from the test body, so the checks that need no PDF tools stand before it.
    ZABUKI_SKIP_WITHOUT_PDF_TOOLS();
    ASSERT_EQ(PdfPageCount(pdf), pages);
    if (c.throughPrintToPdfFile) {
      EXPECT_TRUE(test::PdfPageSize(pdf).contains(u"(A4)"_s));
    }
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE(testing::Message() << "page " << page);
      const QString text = PdfPageText(pdf, page);
      // Total and average are those of the whole sheet and stay the same from page to page; only
      // the page number changes.
      const std::u16string title = PageTitleLine(u"", page, SheetTotal(rows), SheetAverage(rows));
      EXPECT_TRUE(text.contains(Squeezed(Q(title)))) << ToUtf8(title);
      EXPECT_TRUE(text.startsWith(u"無題("_s));
      EXPECT_TRUE(text.contains(Squeezed(Q(kSheetMemo))));
      for (int k = 1; k <= rowCount; ++k) {
        // With 46 rows a page, row 46 gives 45 / 46 + 1 = 1 and row 47 gives 46 / 46 + 1 = 2. The
        // labels are padded with zeros (行001), so a low number is not found inside a higher one.
        const bool onThisPage = (k - 1) / perPage + 1 == page;
        EXPECT_EQ(text.contains(test::Memo1Of(k)), onThisPage) << "row " << k;
      }
    }
  }
}

// A text stands with the top-left corner of its first character at its cell and line, counted
// from the top-left corner of the printable area.
TEST_F(PdfPrintTest, TextStandsAtItsCellAndLine) {
  // Measured on A4 because that is the paper PrintToPdfFile prints on; other measures would shift
  // each expected position.
  const Measures m = MeasuresOn(QPageSize::A4);
  const QString pdf = PathOf(u"one.pdf"_s);
  ASSERT_EQ(PrintToPdfFile(pdf, test::NumberedSheet(2), u"", kSheetMemo).outcome,
            PrintOutcome::Printed);
  struct Expected {
    QString word;
    // Cells to the right and lines down from the corner of the printable area; the margin is added
    // only when comparing.
    int x, y;
  };
  // With memo 1 of width 5 and memo 2 of width 10: memo 2 at cell 5 + 13, the number at 5 + 10
  // + 15.
  const Expected expected[] = {
      {u"無題"_s, 10, 0}, {u"テスト"_s, 10, 2},      {test::Memo1Of(1), 11, 4},
      {u"ｶﾀｶﾅ"_s, 18, 4}, {test::Memo1Of(2), 11, 5}, {u"漢字のメモ"_s, 18, 5},
  };
  ZABUKI_SKIP_WITHOUT_PDF_TOOLS();
  const auto words = test::PdfWords(pdf, 1);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.word.toStdString());
    const test::PdfWord* found = nullptr;
    for (const test::PdfWord& word : words) {
      // Compares only the beginning, since a word read back can run on into the text that follows
      // it, as the title does with its parenthesis. The loop does not stop at a match, so the last
      // matching word is the one measured.
      if (word.text.startsWith(e.word)) found = &word;
    }
    // The streamed part is evaluated only when the assertion fails, so the list of words is built
    // just for the message.
    ASSERT_NE(found, nullptr) << "words: " << [&] {
      QStringList all;
      for (const test::PdfWord& word : words) all << word.text;
      return all.join(u' ').toStdString();
    }();
    // Goes from cells to device units to points and then adds the margin, because PdfWords counts
    // from the corner of the paper.
    EXPECT_NEAR(found->xMin, kPdfMarginPoints + e.x * m.w * kPointsPerCellUnit, 0.5);
    EXPECT_NEAR(found->yMin, kPdfMarginPoints + e.y * m.h * kPointsPerLineUnit, 1.0);
  }
}

// Title, memos and numbers mix kanji, both widths of kana and digits. If a character were drawn
// from a substitute font, a second name would appear in the list.
TEST_F(PdfPrintTest, ThePrintoutUsesTheOneMinchoFace) {
  const QString pdf = PathOf(u"fonts.pdf"_s);
  ASSERT_EQ(PrintToPdfFile(pdf, test::NumberedSheet(3), u"題名", kSheetMemo).outcome,
            PrintOutcome::Printed);
  ZABUKI_SKIP_WITHOUT_PDF_TOOLS();
  const QStringList fonts = test::PdfFontNames(pdf);
  // With an empty list the loop below would check nothing and pass.
  ASSERT_FALSE(fonts.isEmpty());
  for (const QString& font : fonts) {
    // The same face may be listed more than once, so the names are compared with the first one
    // instead of being counted.
    EXPECT_EQ(font.toStdString(), fonts.first().toStdString());
    EXPECT_TRUE(font.contains(u"Mincho"_s)) << font.toStdString();
  }
}

// PrintToPdfFile writes the file whole or leaves the path as it was.
TEST_F(PdfPrintTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLost) {
  struct Case {
    const char* name;
    QString target;
    int rows;
    PrintOutcome outcome;
    const char* reasonPart;
  };
  QFile existing(PathOf(u"kept.pdf"_s));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("the old file");
  // Closed before printing, so the old contents are on disk when the last case aims at this path.
  existing.close();
  ASSERT_TRUE(QDir(dir_.path()).mkdir(u"a folder"_s));
  const Case cases[] = {
      {"a folder that does not exist", PathOf(u"missing/out.pdf"_s), 3, PrintOutcome::DeviceFailed,
       "を作れません"},
      {"a folder in the way", PathOf(u"a folder"_s), 3, PrintOutcome::DeviceFailed, "を作れません"},
      {"an empty sheet over an existing file", PathOf(u"kept.pdf"_s), 0,
       PrintOutcome::NothingToPrint, "印刷するデータがありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrintResult result = PrintToPdfFile(c.target, test::NumberedSheet(c.rows), u"", u"");
    EXPECT_EQ(result.outcome, c.outcome);
    const std::string reason = ToUtf8(result.reason);
    EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << reason;
    // Only a device failure has to name the path, written with the separators of the platform;
    // having nothing to print does not concern the target.
    if (c.outcome == PrintOutcome::DeviceFailed) {
      EXPECT_NE(reason.find(QDir::toNativeSeparators(c.target).toStdString()), std::string::npos)
          << reason;
    }
  }
  QFile kept(PathOf(u"kept.pdf"_s));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "the old file");
  // No half-written or temporary file is left behind.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({u"a folder"_s, u"kept.pdf"_s}));
  // The listing above shows only the top level, so a file left inside the folder would not appear
  // in it.
  EXPECT_TRUE(QDir(PathOf(u"a folder"_s)).isEmpty());
}

struct CliRun {
  // The program's own exit code, or -1 when it did not start, crashed or ran out of time.
  int exitCode;
  std::string err;
  QByteArray out;
};

// zabuki-cli with no display at all.
CliRun RunCli(const QStringList& args, const QString& program = QStringLiteral(ZABUKI_CLI)) {
  // A copy, so the variables are missing only for the child and the test process keeps its own.
  QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    headless.remove(QString::fromLatin1(name));
  }
  QProcess cli;
  cli.setProcessEnvironment(headless);
  cli.start(program, args);
  // Waits up to 60 s. A program that cannot be started also ends up here, because waiting for it
  // fails.
  if (!cli.waitForFinished(60'000) || cli.exitStatus() != QProcess::NormalExit) {
    return {-1, "zabuki-cli did not end normally", {}};
  }
  // Standard output stays as raw bytes because it can be a PDF, which a conversion to text would
  // damage.
  return {cli.exitCode(), cli.readAllStandardError().toStdString(), cli.readAllStandardOutput()};
}

const QString kTestData = QStringLiteral(ZABUKI_TEST_DATA);

// Reads the same sheet file in this process and compares its title, memo and rows with the page
// the command printed, so the expected text follows the test data instead of being written out
// here.
TEST_F(PdfPrintTest, CommandLinePrintsASheetFileAsPdf) {
  const QString sheet = kTestData + u"/normal.123"_s;
  const QString out = PathOf(u"out.pdf"_s);
  const CliRun run = RunCli({u"pdf"_s, sheet, out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const ReadResult read = ReadSheetFile(sheet.toStdString());
  ASSERT_TRUE(read.Ok());
  SheetState state;
  ApplySheetFile(state, read.content);
  // Without rows the loop at the end would have nothing to check.
  ASSERT_GT(state.rows.Count(), 0);
  // A face is embedded in the file, also where the command's Qt platform is not the window's.
  QFile pdf(out);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // Searches the raw bytes, so it works without the PDF tools. The key also matches as the
  // beginning of /FontFile2 and /FontFile3, which PDF uses for other font formats.
  EXPECT_TRUE(pdf.readAll().contains("/FontFile")) << "no face embedded in the PDF";
  ZABUKI_SKIP_WITHOUT_PDF_TOOLS();
  EXPECT_EQ(PdfPageCount(out), 1);
  EXPECT_TRUE(test::PdfPageSize(out).contains(u"(A4)"_s));
  const QString text = PdfPageText(out, 1);
  // As after opening the file in the window, the document title is the bare file name.
  const std::u16string title =
      PageTitleLine(u"normal.123", 1, SheetTotal(state.rows), SheetAverage(state.rows));
  EXPECT_TRUE(text.startsWith(Squeezed(Q(title)))) << text.toStdString();
  EXPECT_TRUE(text.contains(Squeezed(Q(state.sheetMemo))));
  // Slots are numbered from 1, so the count itself is the last valid index.
  for (int k = 1; k <= state.rows.Count(); ++k) {
    EXPECT_TRUE(text.contains(Squeezed(Q(state.rows.Slot(k).memo1)))) << "row " << k;
  }
}

TEST_F(PdfPrintTest, CommandLineWritesThePdfToStandardOutputForDash) {
  const QString sheet = kTestData + u"/normal.123"_s;
  const CliRun run = RunCli({u"pdf"_s, sheet, u"-"_s});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The PDF tools read from a path, so the captured bytes are saved to a file first.
  const QString out = PathOf(u"from-stdout.pdf"_s);
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(run.out);
  file.close();
  // The PDF header has to be the very first output; a message printed ahead of it would fail here.
  EXPECT_TRUE(run.out.startsWith("%PDF-"));
  EXPECT_FALSE(QFile::exists(PathOf(u"-"_s)));
  ZABUKI_SKIP_WITHOUT_PDF_TOOLS();
  EXPECT_EQ(PdfPageCount(out), 1);
  EXPECT_TRUE(PdfPageText(out, 1).startsWith(u"normal.123"_s)) << PdfPageText(out, 1).toStdString();
}

// Wrong usage has to end with exit code 2, and a sheet or target that cannot be used with 1.
TEST_F(PdfPrintTest, CommandLineRefusesWithAReasonAndWritesNothing) {
  const QString sheet = kTestData + u"/normal.123"_s;
  const QString out = PathOf(u"out.pdf"_s);
  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
    const char* errPart;
  };
  const Case cases[] = {
      {"no arguments", {u"pdf"_s}, 2, "usage: zabuki-cli pdf FILE OUT.pdf"},
      {"one argument too many", {u"pdf"_s, sheet, out, out}, 2, "usage: zabuki-cli pdf"},
      {"not a sheet file",
       {u"pdf"_s, kTestData + u"/foreign.123"_s, out},
       1,
       "これは【ざぶきのすけ】のファイルではありません。"},
      {"a sheet file that is not there", {u"pdf"_s, PathOf(u"none.123"_s), out}, 1, ""},
      {"an output folder that does not exist",
       {u"pdf"_s, sheet, PathOf(u"missing/out.pdf"_s)},
       1,
       "を作れません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_FALSE(run.err.empty());
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
    // The folder is shared by the cases and has to be empty after each one, so this also catches a
    // "missing" folder created on the way.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  }
}

// The printout is a program of its own that zabuki-cli starts from its own folder; without it
// the pdf command says which program is missing and writes nothing.
TEST_F(PdfPrintTest, CommandLineNamesTheMissingPdfProgram) {
  const QString lonely = PathOf(u"lonely"_s);
  ASSERT_TRUE(QDir().mkpath(lonely));
  const QString cli = lonely + u"/zabuki-cli"_s;
  // Only this one program is copied, so its new folder holds no companion to start.
  ASSERT_TRUE(QFile::copy(QStringLiteral(ZABUKI_CLI), cli));
  const QString out = PathOf(u"out.pdf"_s);
  const CliRun run = RunCli({u"pdf"_s, kTestData + u"/normal.123"_s, out}, cli);
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("zabuki-cli-pdf"), std::string::npos) << run.err;
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
}  // namespace zabuki

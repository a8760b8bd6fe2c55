#include "print/qt/QtPrinterDevice.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <string>

#include "core/NumberRules.h"
#include "core/Utf.h"
#include "core/qt/QtText.h"
#include "print/PrintJob.h"
#include "tests/printqt/PdfTools.h"

namespace zabuki {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr double kTwipsPerInch = 1440;

// A PDF written into memory, for measuring and for jobs that must leave it empty.
struct MemoryPdf {
  explicit MemoryPdf(const QPageLayout& layout, int resolution = 1200) : writer(&buffer) {
    buffer.open(QIODevice::WriteOnly);
    writer.setPageLayout(layout);
    writer.setResolution(resolution);
  }
  QBuffer buffer;
  QPdfWriter writer;
};

QPageLayout Paper(QPageSize::PageSizeId id,
                  QPageLayout::Orientation orientation = QPageLayout::Portrait) {
  return QPageLayout(QPageSize(id), orientation, QMarginsF(0.25, 0.25, 0.25, 0.25),
                     QPageLayout::Inch);
}

void SetPrintFont(QtPrinterDevice& device, bool bold = false) {
  device.SetFontName(kPrintFontName);
  device.SetFontSize(kPrintFontSize);
  device.SetScaleMode(kCharacterCellScale);
  device.SetFontBold(bold);
}

TEST(QtPrinterDeviceTest, IpaMinchoStandsInWhereThePrintFaceIsMissing) {
  MemoryPdf pdf(Paper(QPageSize::A4));
  QtPrinterDevice device(pdf.writer);
  SetPrintFont(device);
  const QString printFace = Q(kPrintFontName);
  const QString expected =
      QFontDatabase::families().contains(printFace) ? printFace : u"IPAMincho"_s;
  EXPECT_EQ(QFontInfo(device.Font()).family().toStdString(), expected.toStdString());
}

// The layout counts a text's cells as its bytes in code page 932; the face has to agree, in
// regular and in bold, or the rules would cut through the texts.
TEST(QtPrinterDeviceTest, EveryCharacterTakesAsManyCellsAsItsCodePageBytes) {
  const char* const texts[] = {
      "A",
      "0123456789",
      "-12.5",
      "abc half",
      R"(\~|{}_)",
      "ｱｲｳｴｵ",
      "ﾍﾟｰｼﾞ",
      "明朝",
      "ＡＢＣ",
      "①【】",
      "ひらがな～カタカナ",
      "2024年 家計簿～ﾒﾓ",
      "合計=1032.5",
      "　",
      // Stored as the one-byte codes of "\\" and "~": one cell each, however the face draws them.
      "¥1,000",
      "‾‾",
      "¥‾\\~",
  };
  MemoryPdf pdf(Paper(QPageSize::A4));
  QtPrinterDevice device(pdf.writer);
  for (bool bold : {false, true}) {
    SetPrintFont(device, bold);
    const double cell = device.TextWidth(u"A");
    ASSERT_GT(cell, 0);
    for (const char* text : texts) {
      const std::u16string t = FromUtf8(text);
      EXPECT_NEAR(device.TextWidth(t) / cell, AnsiWidth(t), 1e-6)
          << text << (bold ? " (bold)" : "");
    }
  }
}

// The measures are in the character-cell scale and the paper's twips whatever the resolution.
TEST(QtPrinterDeviceTest, MeasuresInCellsAndTwipsAtEveryResolution) {
  struct Case {
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    double heightInches;
  };
  const Case cases[] = {
      {QPageSize::A4, QPageLayout::Portrait, 297 / 25.4},
      {QPageSize::A4, QPageLayout::Landscape, 210 / 25.4},
      {QPageSize::A5, QPageLayout::Portrait, 210 / 25.4},
      {QPageSize::Letter, QPageLayout::Portrait, 11},
  };
  double firstLineHeight = 0;
  for (const Case& c : cases) {
    for (int resolution : {300, 600, 1200}) {
      SCOPED_TRACE(testing::Message() << QPageSize::name(c.paper).toStdString() << " "
                                      << c.orientation << " at " << resolution << " dpi");
      MemoryPdf pdf(Paper(c.paper, c.orientation), resolution);
      QtPrinterDevice device(pdf.writer);
      SetPrintFont(device);
      EXPECT_NEAR(device.Height(), c.heightInches * kTwipsPerInch, 1.0);
      // A half-width character is half of the 11 point em: 110 twips, a cell of 120 twips.
      EXPECT_NEAR(device.TextWidth(u"A") * kTwipsPerHorizontalUnit, 110, 1.0);
      const double lineHeight = device.TextHeight(u"A");
      if (firstLineHeight == 0) firstLineHeight = lineHeight;
      // A line of 11 point text, between 11 and 15 points, the same at every resolution.
      EXPECT_GT(lineHeight * kTwipsPerVerticalUnit, 11 * 20);
      EXPECT_LT(lineHeight * kTwipsPerVerticalUnit, 15 * 20);
      EXPECT_NEAR(lineHeight, firstLineHeight, firstLineHeight * 0.01);
    }
  }
}

TEST(QtPrinterDeviceTest, ADeviceThatCannotBeginReportsWhatQtSays) {
  MemoryPdf pdf(Paper(QPageSize::A4));
  QPainter other(&pdf.writer);  // a paint device takes one painter at a time
  QtPrinterDevice device(pdf.writer);
  const PrintResult result = RunPrintJob(device, test::NumberedSheet(3), u"", u"");
  EXPECT_EQ(result.outcome, PrintOutcome::DeviceFailed);
  const std::string reason = ToUtf8(result.reason);
  EXPECT_NE(reason.find("プリンターへの出力を始められません"), std::string::npos) << reason;
  EXPECT_NE(reason.find("one painter at a time"), std::string::npos) << reason;
}

TEST(QtPrinterDeviceTest, OnlyTheCharacterCellScaleIsOffered) {
  MemoryPdf pdf(Paper(QPageSize::A4));
  QtPrinterDevice device(pdf.writer);
  device.SetScaleMode(kCharacterCellScale);
  EXPECT_EQ(device.Failure(), u"");
  device.SetScaleMode(1);
  EXPECT_NE(device.Failure(), u"");
}

// A refused job never opens the device: no document, not even an empty one, is made.
TEST(QtPrinterDeviceTest, ARefusedJobWritesNothing) {
  struct Case {
    const char* name;
    QPageSize paper;
    int rows;
    PrintOutcome outcome;
  };
  const Case cases[] = {
      {"empty sheet", QPageSize(QPageSize::A4), 0, PrintOutcome::NothingToPrint},
      {"paper of 9 lines", QPageSize(QSizeF(100, 40), QPageSize::Millimeter), 3,
       PrintOutcome::PaperTooShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPdf pdf(QPageLayout(c.paper, QPageLayout::Portrait, QMarginsF()));
    QtPrinterDevice device(pdf.writer);
    EXPECT_EQ(RunPrintJob(device, test::NumberedSheet(c.rows), u"", u"").outcome, c.outcome);
    EXPECT_EQ(pdf.buffer.size(), 0);
  }
}

}  // namespace
}  // namespace zabuki

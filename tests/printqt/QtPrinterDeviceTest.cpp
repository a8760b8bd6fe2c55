// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "print/qt/QtPrinterDevice.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  // Windows names a face in the user's language: IPAMincho is IPA明朝 in Japanese.
  const QStringList expected = QFontDatabase::families().contains(printFace)
                                   ? QStringList{printFace}
                                   : QStringList{u"IPAMincho"_s, u"IPA明朝"_s};
  const QString family = QFontInfo(device.Font()).family();
  EXPECT_TRUE(expected.contains(family)) << family.toStdString();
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

// A PDF of one page written into a file of its own folder, drawn on by a device, then looked at.
struct PdfPage {
  explicit PdfPage(int resolution, QPageSize::PageSizeId paper = QPageSize::A4)
      : path(dir.filePath(u"page.pdf"_s)), writer(path) {
    writer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(resolution);
  }
  QTemporaryDir dir;
  QString path;
  QPdfWriter writer;
};

// Where the ink of a band of lines lies, in pixels of the image.
struct Ink {
  int left = -1, right = -1;  // -1: none
  long dots = 0;              // dark pixels
};

Ink InkOfLines(const QImage& page, double top, double bottom) {
  Ink ink;
  for (int y = std::max(0, int(top)); y < std::min(page.height(), int(bottom)); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (qGray(page.pixel(x, y)) >= 128) continue;
      ++ink.dots;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      ink.right = std::max(ink.right, x);
    }
  }
  return ink;
}

// A character the print face lacks is drawn by another face of other measures: it keeps its
// own shape, its ink centred in the cells the layout gives it, so that it runs neither into the
// rule nor into the text before it.
TEST(QtPrinterDeviceTest, ACharacterOfAFallbackFaceStaysInItsCells) {
  constexpr int kDpi = 300;
  const std::u16string sum = u"∑";
  ASSERT_FALSE(QRawFont::fromFont(QFont(u"IPAMincho"_s)).supportsCharacter(U'∑'))
      << "the stand-in face has it: no fallback face to fit";
  for (const char* before : {"", "   ", "A", "漢"}) {
    SCOPED_TRACE(testing::Message() << "after \"" << before << "\"");
    const std::u16string lead = FromUtf8(before);
    PdfPage pdf(kDpi);
    double cell = 0, line = 0, ownWidth = 0;
    {
      QtPrinterDevice device(pdf.writer);
      SetPrintFont(device);
      cell = device.TextWidth(u"A") * kDpi * kTwipsPerHorizontalUnit / kTwipsPerInch;
      line = device.TextHeight(u"A") * kDpi * kTwipsPerVerticalUnit / kTwipsPerInch;
      ownWidth = QFontMetricsF(device.Font(), &pdf.writer).tightBoundingRect(Q(sum)).width();
      // The leading text on line 2, the same with the sum on line 4.
      for (int y : {2, 4}) {
        device.SetCurrentX(10 * device.TextWidth(u"A"));
        device.SetCurrentY(y * device.TextHeight(u"A"));
        device.Print(y == 2 ? lead : lead + sum);
      }
      device.EndDoc();
      ASSERT_EQ(device.Failure(), u"");
    }
    ZABUKI_SKIP_WITHOUT_PDF_TOOLS();
    const QImage page = test::PdfPageImage(pdf.path, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    const Ink alone = InkOfLines(page, 2 * line, 3 * line);
    const Ink with = InkOfLines(page, 4 * line, 5 * line);
    ASSERT_GT(with.dots, alone.dots);
    const double first = (10 + AnsiWidth(lead)) * cell;
    const double last = first + AnsiWidth(sum) * cell;
    // The text before it stays as it was; the sum's ink lies in its cells, at its own width.
    EXPECT_LE(with.right, last + 1) << "ends past its cells";
    if (alone.dots > 0) {
      EXPECT_EQ(with.left, alone.left);
    } else {
      EXPECT_GE(with.left, first - 1) << "starts left of its cells";
      EXPECT_NEAR(with.right - with.left + 1, ownWidth, 3) << "drawn wider or narrower";
      EXPECT_NEAR(with.left - first, last - with.right, 3) << "not centred in its cells";
    }
  }
}

// The text at cell 10 on line 2, and in bold on line 4; the line height in dots.
double PrintRegularAndBold(PdfPage& pdf, int resolution, std::u16string_view text) {
  QtPrinterDevice device(pdf.writer);
  SetPrintFont(device);
  const double line = device.TextHeight(u"A") * kTwipsPerVerticalUnit / kTwipsPerInch * resolution;
  for (int y : {2, 4}) {
    device.SetFontBold(y == 4);
    device.SetCurrentX(10 * device.TextWidth(u"A"));
    device.SetCurrentY(y * device.TextHeight(u"A"));
    device.Print(text);
  }
  device.EndDoc();
  EXPECT_EQ(device.Failure(), u"");
  return line;
}

// Bold has to show at every resolution: the stand-in face has no bold of its own, so its bold
// strokes are drawn thicker by an offset that grows with the device's resolution and is never
// less than one dot of the device.
TEST(QtPrinterDeviceTest, BoldShowsAtEveryResolution) {
  const std::u16string text = u"家計簿 (1ﾍﾟｰｼﾞ)  合計=1032.5";
  for (int resolution : {72, 150, 300}) {
    SCOPED_TRACE(testing::Message() << resolution << " dpi");
    PdfPage pdf(resolution);
    const double line = PrintRegularAndBold(pdf, resolution, text);
    ZABUKI_SKIP_WITHOUT_PDF_TOOLS();
    // Looked at in the device's own dots.
    const QImage page = test::PdfPageImage(pdf.path, 1, resolution);
    ASSERT_FALSE(page.isNull());
    const Ink regular = InkOfLines(page, 2 * line, 3 * line);
    const Ink bold = InkOfLines(page, 4 * line, 5 * line);
    ASSERT_GT(regular.dots, 0);
    EXPECT_NEAR(bold.left, regular.left, 1);
    const int thicker = std::max(1, static_cast<int>(std::lround(resolution / 150.0)));
    EXPECT_GE(bold.right - regular.right, thicker) << "bold strokes not thicker by a dot";
    EXPECT_GT(bold.dots, regular.dots);
    // Still the one text, not two, for whoever reads the page back.
    EXPECT_EQ(test::PdfPageText(pdf.path, 1).toStdString(),
              (test::Squeezed(Q(text)) + test::Squeezed(Q(text))).toStdString());
  }
}

// The offset that makes such a bold is filled: every stroke comes out as one stroke thickened to
// the right, never as two copies with a gap where a stroke is thinner than the offset (doubled
// serifs of the Mincho face, doubled thin lines). Looked at as a printer of 300 and of 600 dpi
// draws it: the bold line must cover the regular line thickened by the offset.
TEST(QtPrinterDeviceTest, BoldFillsItsOffsetWithoutSeams) {
  const std::u16string text = u"家計簿 (1ﾍﾟｰｼﾞ)  合計=1032.5  x.123";
  for (int resolution : {300, 600}) {
    SCOPED_TRACE(testing::Message() << resolution << " dpi");
    PdfPage pdf(resolution, QPageSize::A5);  // small enough an image at 600 dpi
    const double line = PrintRegularAndBold(pdf, resolution, text);
    ZABUKI_SKIP_WITHOUT_PDF_TOOLS();
    const QImage page = test::PdfPageImage(pdf.path, 1, resolution);
    ASSERT_FALSE(page.isNull());
    const int offset = static_cast<int>(std::lround(resolution / 150.0));
    const auto dark = [&](int x, int y) {
      return x >= 0 && x < page.width() && y >= 0 && y < page.height() &&
             qGray(page.pixel(x, y)) < 128;
    };
    const auto light = [&](int x, int y) { return qGray(page.pixel(x, y)) > 160; };
    // Pixels the thickened regular line inks and the bold line leaves blank, for the best of
    // the vertical shifts within a pixel's rounding.
    long seams = -1, ink = 0;
    for (int shift = -1; shift <= 1; ++shift) {
      long blank = 0;
      ink = 0;
      const int top = static_cast<int>(2 * line), bottom = static_cast<int>(3 * line);
      const int down = static_cast<int>(std::lround(2 * line)) + shift;
      for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < page.width(); ++x) {
          bool thick = false;
          for (int d = 0; d <= offset && !thick; ++d) thick = dark(x - d, y);
          if (!thick) continue;
          ++ink;
          if (y + down < page.height() && light(x, y + down)) ++blank;
        }
      }
      if (seams < 0 || blank < seams) seams = blank;
    }
    ASSERT_GT(ink, 1000);
    EXPECT_LE(seams, ink / 2000) << seams << " of " << ink << " pixels left blank";
  }
}

// A face with a bold of its own is printed in that bold.
TEST(QtPrinterDeviceTest, AFaceWithABoldOfItsOwnPrintsInIt) {
  const QString family = u"DejaVu Sans"_s;
  if (!QFontDatabase::families().contains(family))
    GTEST_SKIP() << "no DejaVu Sans (fonts-dejavu-core)";
  PdfPage pdf(300);
  {
    QtPrinterDevice device(pdf.writer);
    device.SetFontName(family.toStdU16String());
    device.SetFontSize(kPrintFontSize);
    device.SetScaleMode(kCharacterCellScale);
    device.SetFontBold(true);
    device.Print(u"Total 250.5");
    device.EndDoc();
    ASSERT_EQ(device.Failure(), u"");
  }
  ZABUKI_SKIP_WITHOUT_PDF_TOOLS();
  const QStringList fonts = test::PdfFontNames(pdf.path);
  EXPECT_TRUE(fonts.contains(u"DejaVuSans-Bold"_s)) << fonts.join(u' ').toStdString();
  EXPECT_EQ(test::PdfPageText(pdf.path, 1).toStdString(), "Total250.5");
}

}  // namespace
}  // namespace zabuki

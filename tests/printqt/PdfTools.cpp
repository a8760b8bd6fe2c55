// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include "tests/printqt/PdfTools.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/qt/QtText.h"
#include "print/PrintJob.h"

namespace zabuki::test {

using namespace Qt::Literals::StringLiterals;

// Runs the poppler command line tools on a PDF and turns their output into counts, texts, fonts,
// word boxes and images, and builds the numbered sheets the tests print. Everything that reads a
// PDF goes through Run, which waits up to 60 seconds and on any failure records a test failure and
// returns an empty text. The callers do not check for that: they parse the empty text and end up
// with -1, an empty list or a null image.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " " << arguments.join(u' ').toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

namespace {

QString PdfInfoField(const QString& pdf, const QString& field) {
  const QString info = Run(QStringLiteral(ZABUKI_PDFINFO), {pdf});
  // Anchored to the start of a line and followed by the colon, so "Pages" does not match "Page
  // size". From "Pages:   2" it captures "2"; without a match the result is empty. The field goes
  // into the pattern as it is, so it must not contain special characters.
  const QRegularExpression line(u"^"_s + field + uR"(:\s*(.*)$)"_s,
                                QRegularExpression::MultilineOption);
  return line.match(info).captured(1).trimmed();
}

}  // namespace

int PdfPageCount(const QString& pdf) {
  bool ok = false;
  const int pages = PdfInfoField(pdf, u"Pages"_s).toInt(&ok);
  // An empty or unreadable field fails the conversion, and -1 keeps that apart from any real
  // count.
  return ok ? pages : -1;
}

QString PdfPageSize(const QString& pdf) { return PdfInfoField(pdf, u"Page size"_s); }

QString PdfPageText(const QString& pdf, int page) {
  const QString number = QString::number(page);
  // IPAMincho draws U+FF5E and U+301C with one glyph, which the PDF's text map reads back as
  // U+301C; only the one that code page 932 brings in is meant.
  return Squeezed(
             Run(QStringLiteral(ZABUKI_PDFTOTEXT), {u"-f"_s, number, u"-l"_s, number, u"-layout"_s,
                                                    u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s}))
      .replace(u'\u301C', u'\uFF5E');
}

QStringList PdfFontNames(const QString& pdf) {
  QStringList names;
  const QStringList lines = Run(QStringLiteral(ZABUKI_PDFFONTS), {pdf}).split(u'\n');
  // Two heading lines, then one font a line, its name first.
  for (qsizetype i = 2; i < lines.size(); ++i) {
    // Blanks at the start of the line are skipped. The output ends with a line break, so the last
    // piece is empty and is passed over below.
    QString name = lines[i].section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (name.isEmpty()) continue;
    // "ABCDEF+IPAMincho" has its plus sign at index 6, and the name starts at 7.
    if (name.size() > 7 && name[6] == u'+') name = name.mid(7);  // subset prefix "ABCDEF+"
    names << name;
  }
  return names;
}

std::vector<PdfWord> PdfWords(const QString& pdf, int page) {
  const QString number = QString::number(page);
  const QString html = Run(QStringLiteral(ZABUKI_PDFTOTEXT),
                           {u"-bbox"_s, u"-f"_s, number, u"-l"_s, number, pdf, u"-"_s});
  static const QRegularExpression word(
      uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
  std::vector<PdfWord> words;
  for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
    // The text is the fifth group in the pattern but the first member of PdfWord.
    words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                     m.captured(3).toDouble(), m.captured(4).toDouble()});
  }
  return words;
}

QImage PdfPageImage(const QString& pdf, int page, int dpi) {
  QTemporaryDir dir;
  const QString number = QString::number(page);
  const QString stem = dir.filePath(u"page"_s);
  Run(QStringLiteral(ZABUKI_PDFTOPPM),
      {u"-f"_s, number, u"-l"_s, number, u"-r"_s, QString::number(dpi), u"-gray"_s, u"-png"_s,
       u"-singlefile"_s, pdf, stem});
  // With -singlefile, pdftoppm adds only ".png" to the stem and no page number. The image is
  // loaded completely here, before the temporary folder is removed on return.
  return QImage(stem + u".png"_s);
}

QString Squeezed(QString text) {
  static const QRegularExpression space(uR"(\s+)"_s);
  return text.remove(space);
}

// Padded to three digits, so that up to row 999 no memo is part of another: a search for 行001 does
// not hit 行010, as 行1 would hit 行10.
QString Memo1Of(int row) { return u"行%1"_s.arg(row, 3, 10, QChar(u'0')); }

RowTable NumberedSheet(int rows) {
  std::vector<RowRecord> records;
  for (int k = 1; k <= rows; ++k) {
    // Odd rows get half-width kana and even rows full-width text, so two rows already cover both
    // widths.
    records.push_back(
        {Memo1Of(k).toStdU16String(), k % 2 ? u"ｶﾀｶﾅ" : u"漢字のメモ", static_cast<double>(k), {}});
  }
  RowTable table;
  table.ReplaceRows(std::move(records));
  return table;
}

int LinesPerPage(QtPrinterDevice& device) {
  device.SetFontName(kPrintFontName);
  device.SetFontSize(kPrintFontSize);
  device.SetScaleMode(kCharacterCellScale);
  // The font and the scale have to be set first, as they decide what TextHeight returns. With a
  // height of 15000 twips and lines of 240 twips, 62.5 is rounded down to 62, which leaves 57
  // lines.
  const double lineTwips = device.TextHeight(u"A") * kTwipsPerVerticalUnit;
  return static_cast<int>(std::floor(device.Height() / lineTwips)) - 5;
}

}  // namespace zabuki::test

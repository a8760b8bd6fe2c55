// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#pragma once
// Reading a printed PDF back with poppler's tools, and the sheets the printing tests print.

#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <vector>

#include "core/RowTable.h"
#include "print/qt/QtPrinterDevice.h"

namespace zabuki::test {

// Skips the test when the PDF files cannot be read back here, saying why.
#define ZABUKI_SKIP_WITHOUT_PDF_TOOLS() \
  if (sizeof ZABUKI_NO_PDF_TOOLS > 1) GTEST_SKIP() << ZABUKI_NO_PDF_TOOLS

// The standard output of a program, or an empty text and a test failure when it does not run.
QString Run(const QString& program, const QStringList& arguments);

// "Pages:" of pdfinfo; -1 when the file does not read.
int PdfPageCount(const QString& pdf);
// The page size line of pdfinfo, e.g. "595.276 x 841.89 pts (A4)".
QString PdfPageSize(const QString& pdf);
// The text of one page (from 1) with all white space removed, so that runs of blanks do not count.
QString PdfPageText(const QString& pdf, int page);
// One page (from 1) drawn by pdftoppm in shades of grey at the given resolution; a null image
// and a test failure when it cannot be drawn.
QImage PdfPageImage(const QString& pdf, int page, int dpi);
// The font names pdffonts lists (subset prefixes removed).
QStringList PdfFontNames(const QString& pdf);

struct PdfWord {
  QString text;
  double xMin, yMin, xMax, yMax;  // points from the top-left corner of the paper
};
std::vector<PdfWord> PdfWords(const QString& pdf, int page);

QString Squeezed(QString text);

// Rows "行001", "行002", … with a Japanese memo 2 and the row number as value.
RowTable NumberedSheet(int rows);
QString Memo1Of(int row);

// The lines per page the job computes from what the device measures.
int LinesPerPage(QtPrinterDevice& device);

}  // namespace zabuki::test

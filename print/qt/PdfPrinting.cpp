// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

#include <QDir>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "core/Texts.h"
#include "core/qt/QtText.h"
#include "print/qt/QtPrinterDevice.h"
#include "print/qt/SheetPrinting.h"

namespace zabuki {

using namespace Qt::Literals::StringLiterals;

namespace {

// A PDF file stands in for a printer whose unprintable border is the usual quarter inch.
constexpr double kPdfMarginInches = 0.25;
// QPdfWriter's own resolution.
constexpr int kPdfDpi = 1200;

}  // namespace

QString DocumentName(std::u16string_view documentTitle) {
  return Q(documentTitle.empty() ? texts::kUntitled : documentTitle);
}

namespace {

// The job into a PDF writer on output; a non-empty failure stops it before anything is drawn.
PrintResult RunIntoPdf(QIODevice& output, const QPageLayout& page, int dpi, const RowTable& rows,
                       std::u16string_view documentTitle, std::u16string_view sheetMemo,
                       const QString& failure) {
  QPdfWriter writer(&output);
  writer.setPageLayout(page);
  writer.setResolution(dpi);
  writer.setTitle(DocumentName(documentTitle));
  writer.setCreator(Q(texts::kAppTitle));
  QtPrinterDevice device(writer);
  if (!failure.isEmpty()) device.Fail(failure);
  return RunPrintJob(device, rows, documentTitle, sheetMemo);
}

}  // namespace

PrintResult PrintToPdf(QIODevice& output, const QPageLayout& page, int dpi, const RowTable& rows,
                       std::u16string_view documentTitle, std::u16string_view sheetMemo) {
  return RunIntoPdf(output, page, dpi, rows, documentTitle, sheetMemo, {});
}

PrintResult PrintToPdfFile(const QString& path, const RowTable& rows,
                           std::u16string_view documentTitle, std::u16string_view sheetMemo) {
  // Written beside the target and renamed over it only once the job has ended well.
  QSaveFile file(path);
  const QString shownPath = QDir::toNativeSeparators(path);
  QString failure;
  if (!file.open(QIODevice::WriteOnly)) {
    failure = u"PDFファイル「%1」を作れません。（%2）"_s.arg(shownPath, file.errorString());
  }
  const QPageLayout a4(
      QPageSize(QPageSize::A4), QPageLayout::Portrait,
      QMarginsF(kPdfMarginInches, kPdfMarginInches, kPdfMarginInches, kPdfMarginInches),
      QPageLayout::Inch);
  PrintResult result = RunIntoPdf(file, a4, kPdfDpi, rows, documentTitle, sheetMemo, failure);
  if (result.outcome != PrintOutcome::Printed) return result;  // the file is discarded unwritten
  if (!file.commit()) {
    const QString reason =
        u"PDFファイル「%1」を書き込めません。（%2）"_s.arg(shownPath, file.errorString());
    return {PrintOutcome::DeviceFailed, reason.toStdU16String(), 0};
  }
  return result;
}

}  // namespace zabuki

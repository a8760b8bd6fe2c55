// Printing for real: the default printer is a cups-pdf queue on a CUPS server of the test's
// own, and the job has to come out of it as a PDF file with the right pages.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <memory>

#include "core/Utf.h"
#include "print/PrintJob.h"
#include "print/qt/QtPrinterDevice.h"
#include "print/qt/QtText.h"
#include "print/qt/SheetPrinting.h"
#include "tests/printqt/PdfTools.h"
#include "tests/printqt/PrivateCups.h"

namespace zabuki {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kQueue = u"zabuki_pdf"_s;
constexpr int kOutputSeconds = 90;

// A job of a user the system does not know is written to cups-pdf's folder for anonymous
// output, not into somebody's home.
QString UnknownUser() {
  QString name = u"zabuki-print-test"_s;
  for (int n = 1; getpwnam(name.toLocal8Bit().constData()) != nullptr; ++n) {
    name = u"zabuki-print-test%1"_s.arg(n);
  }
  return name;
}

QString CupsPdfAnonymousFolder() {
  QString folder = u"/var/spool/cups-pdf/ANONYMOUS"_s;
  QFile conf(QStringLiteral(ZABUKI_CUPS_PDF_CONF));
  if (conf.open(QIODevice::ReadOnly)) {
    static const QRegularExpression setting(uR"(^AnonDirName\s+(\S.*)$)"_s,
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = setting.match(QString::fromLocal8Bit(conf.readAll()));
    if (m.hasMatch()) folder = m.captured(1).trimmed();
  }
  return folder;
}

class CupsPrintTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    cups_ = std::make_unique<test::PrivateCups>();
    whyNoServer_ = cups_->Start();
    // Before anything asks for a printer: the process sees this server's printers only.
    qputenv("CUPS_SERVER", QFile::encodeName(cups_->SocketPath()));
    qputenv("CUPS_USER", UnknownUser().toLocal8Bit());
  }
  static void TearDownTestSuite() { cups_.reset(); }

  void SetUp() override {
    if (cups_->Running()) cups_->Client(QStringLiteral(ZABUKI_LPADMIN), {u"-x"_s, kQueue});
  }

  // Skips the test when there is no server to print on; otherwise makes the cups-pdf queue
  // the default printer.
  void AddDefaultCupsPdfQueue() {
    if (!whyNoServer_.isEmpty()) {
      GTEST_SKIP() << "no CUPS server: " << whyNoServer_.toStdString();
    }
    if (!QFile::exists(QStringLiteral(ZABUKI_CUPS_PDF_PPD))) {
      GTEST_SKIP() << "the cups-pdf printer is not installed (printer-driver-cups-pdf)";
    }
    QString output;
    ASSERT_TRUE(cups_->Client(QStringLiteral(ZABUKI_LPADMIN),
                              {u"-p"_s, kQueue, u"-E"_s, u"-v"_s, u"cups-pdf:/"_s, u"-P"_s,
                               QStringLiteral(ZABUKI_CUPS_PDF_PPD)},
                              &output))
        << output.toStdString();
    ASSERT_TRUE(cups_->Client(QStringLiteral(ZABUKI_LPADMIN), {u"-d"_s, kQueue}, &output))
        << output.toStdString();
    ASSERT_EQ(QPrinterInfo::defaultPrinter().printerName().toStdString(), kQueue.toStdString());
  }

  static std::unique_ptr<test::PrivateCups> cups_;
  static QString whyNoServer_;
};

std::unique_ptr<test::PrivateCups> CupsPrintTest::cups_;
QString CupsPrintTest::whyNoServer_;

// Holds with or without a running server: either way no printer is installed.
TEST_F(CupsPrintTest, WithNoPrinterTheJobSaysSoAndPrintsNothing) {
  ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
  const DefaultPrinterResult none = PrintOnDefaultPrinter(test::NumberedSheet(3), u"", u"");
  EXPECT_TRUE(none.noPrinter);
  EXPECT_EQ(none.job.outcome, PrintOutcome::DeviceFailed);
  EXPECT_EQ(none.job.reason, kNoPrinter);

  // An empty sheet is refused before any printer is asked for.
  const DefaultPrinterResult empty = PrintOnDefaultPrinter(test::NumberedSheet(0), u"", u"");
  EXPECT_FALSE(empty.noPrinter);
  EXPECT_EQ(empty.job.outcome, PrintOutcome::NothingToPrint);
}

TEST_F(CupsPrintTest, TheJobComesOutOfTheDefaultCupsPdfPrinter) {
  AddDefaultCupsPdfQueue();
  if (IsSkipped() || HasFatalFailure()) return;

  int perPage = 0;
  {
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QtPrinterDevice device(printer);
    perPage = test::LinesPerPage(device) - 4;
  }
  ASSERT_GT(perPage, 0);
  const int pages = 3;
  const RowTable rows = test::NumberedSheet(2 * perPage + 1);
  // cups-pdf names its file after the job, which is named after the document title.
  const QString title = u"zabukicups%1x%2"_s.arg(getpid()).arg(QDateTime::currentMSecsSinceEpoch());

  const DefaultPrinterResult result =
      PrintOnDefaultPrinter(rows, title.toStdU16String(), u"CUPSのテスト");
  ASSERT_FALSE(result.noPrinter);
  ASSERT_EQ(result.job.outcome, PrintOutcome::Printed) << ToUtf8(result.job.reason);
  EXPECT_EQ(result.job.pages, pages);

  // The job is done when the queue is empty and cups-pdf's file is there.
  const QDir folder(CupsPdfAnonymousFolder());
  QString pdf;
  const QDeadlineTimer deadline(kOutputSeconds * 1000);
  while (!deadline.hasExpired()) {
    QString pending;
    const QStringList made = folder.entryList({title + u"*.pdf"_s}, QDir::Files);
    if (!made.isEmpty() && cups_->Client(QStringLiteral(ZABUKI_LPSTAT), {u"-o"_s}, &pending) &&
        pending.trimmed().isEmpty()) {
      pdf = folder.filePath(made.first());
      break;
    }
    QThread::msleep(200);
  }
  ASSERT_FALSE(pdf.isEmpty()) << "no PDF from cups-pdf in " << folder.path().toStdString()
                              << " within " << kOutputSeconds << " s"
                              << cups_->LogTail().toStdString();
  EXPECT_EQ(test::PdfPageCount(pdf), pages);
  // The PDF that cups-pdf makes through PostScript keeps no text to read back, only pages.
  EXPECT_TRUE(test::PdfPageSize(pdf).contains(u"(A4)"_s)) << test::PdfPageSize(pdf).toStdString();
  QFile::remove(pdf);
}

TEST_F(CupsPrintTest, AQueueThatRefusesTheJobIsReported) {
#ifndef ZABUKI_HAVE_CUPS
  GTEST_SKIP() << "built without libcups: a refused job cannot be seen";
#endif
  AddDefaultCupsPdfQueue();
  if (IsSkipped() || HasFatalFailure()) return;
  QString output;
  ASSERT_TRUE(cups_->Client(QStringLiteral(ZABUKI_CUPSREJECT), {kQueue}, &output))
      << output.toStdString();

  const DefaultPrinterResult result = PrintOnDefaultPrinter(test::NumberedSheet(3), u"", u"");
  EXPECT_FALSE(result.noPrinter);
  EXPECT_EQ(result.job.outcome, PrintOutcome::DeviceFailed);
  const std::string reason = ToUtf8(result.job.reason);
  EXPECT_NE(reason.find("受け付けませんでした"), std::string::npos) << reason;
  EXPECT_NE(reason.find(kQueue.toStdString()), std::string::npos) << reason;
}

}  // namespace
}  // namespace zabuki

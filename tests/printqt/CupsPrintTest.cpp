// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Printing for real: the default printer is a cups-pdf queue on a CUPS server of the test's
// own, and the job has to come out of it as a PDF file with the right pages.
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include "core/Utf.h"
#include "core/qt/QtText.h"
#include "print/PrintJob.h"
#include "print/qt/PrintService.h"
#include "print/qt/QtPrinterDevice.h"
#include "print/qt/SheetPrinting.h"
#include "tests/printqt/PdfTools.h"
#include "tests/printqt/PrivateCups.h"

namespace zabuki {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kQueue = u"zabuki_pdf"_s;
const QString kFileQueue = u"zabuki_file"_s;
constexpr int kOutputSeconds = 90;
// The longest a job may wait for a print service that has stopped answering: its limit, and a
// margin for the job's own work.
constexpr auto kGiveUpBound = kPrintServiceLimit + std::chrono::milliseconds(1000);
const QString kGenericPrinter = u"drv:///sample.drv/generic.ppd"_s;
const QString kLabelPrinter = u"drv:///sample.drv/zebra.ppd"_s;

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

// The rows a page of the given height (points) takes: the lines of the print font on it, less
// five at the foot and four of the page header.
int RowsPerPage(double paperPoints) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(300);
  QtPrinterDevice device(writer);
  device.SetFontName(kPrintFontName);
  device.SetFontSize(kPrintFontSize);
  device.SetScaleMode(kCharacterCellScale);
  const double lineTwips = device.TextHeight(u"A") * kTwipsPerVerticalUnit;
  return static_cast<int>(std::floor(paperPoints * 20 / lineTwips)) - 5 - 4;
}

int PostScriptPages(const QByteArray& postScript) {
  static const QRegularExpression pages(uR"(^%%Pages:\s*(\d+))"_s,
                                        QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = pages.match(QString::fromLatin1(postScript));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The paper of the first page, from the document's bounding box.
QSizeF BoundingBox(const QByteArray& postScript) {
  static const QRegularExpression box(
      uR"(^%%(?:HiRes)?BoundingBox:\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+))"_s,
      QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = box.match(QString::fromLatin1(postScript));
  if (!m.hasMatch()) return {};
  return {m.captured(3).toDouble() - m.captured(1).toDouble(),
          m.captured(4).toDouble() - m.captured(2).toDouble()};
}

// The rules of a page that run along it (across, or down for a page turned across the paper):
// rows of pixels dark for most of the longest such rule, neighbouring rows counted once. A page
// has the top rule of the table and one rule under every row.
int LongRules(const QImage& page, bool down) {
  const int length = down ? page.height() : page.width();
  const int lines = down ? page.width() : page.height();
  std::vector<int> dark(lines, 0);
  for (int line = 0; line < lines; ++line) {
    for (int at = 0; at < length; ++at) {
      const QRgb pixel = down ? page.pixel(line, at) : page.pixel(at, line);
      if (qGray(pixel) < 128) ++dark[line];
    }
  }
  const int longest = *std::max_element(dark.begin(), dark.end());
  int rules = 0;
  for (int line = 0; line < lines; ++line) {
    const bool rule = longest > 0 && dark[line] >= longest * 8 / 10;
    const bool before = line > 0 && dark[line - 1] >= longest * 8 / 10;
    if (rule && !before) ++rules;
  }
  return rules;
}

// The pages of a printout drawn by Ghostscript. (The PostScript keeps its text as glyphs without
// their characters, so the rows are counted by their rules, not read.)
std::vector<QImage> PostScriptPageImages(const QByteArray& postScript) {
  QTemporaryDir dir;
  QFile ps(dir.filePath(u"job.ps"_s));
  if (!ps.open(QIODevice::WriteOnly) || ps.write(postScript) != postScript.size()) return {};
  ps.close();
  test::Run(QStringLiteral(ZABUKI_GS),
            {u"-q"_s, u"-dNOPAUSE"_s, u"-dBATCH"_s, u"-dSAFER"_s, u"-sDEVICE=pnggray"_s, u"-r100"_s,
             u"-o"_s, dir.filePath(u"page-%d.png"_s), ps.fileName()});
  std::vector<QImage> pages;
  for (int page = 1; QFile::exists(dir.filePath(u"page-%1.png"_s.arg(page))); ++page) {
    pages.emplace_back(dir.filePath(u"page-%1.png"_s.arg(page)));
  }
  return pages;
}

// The paper of a PDF's first page in points, from pdfinfo's "W x H pts".
QSizeF PdfPaper(const QString& pdf) {
  static const QRegularExpression size(uR"(([\d.]+) x ([\d.]+) pts)"_s);
  const QRegularExpressionMatch m = size.match(test::PdfPageSize(pdf));
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

class CupsPrintTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // ctest runs each test of this program in a process of its own, many at once, and all of
    // them with the program's one HOME: a user's lpoptions written there by one test (a stale
    // default, settings for a queue) would be read by the others' print jobs. Each process
    // keeps its own.
    home_ = std::make_unique<QTemporaryDir>();
    if (home_->isValid()) qputenv("HOME", QFile::encodeName(home_->path()));
    cups_ = std::make_unique<test::PrivateCups>();
    whyNoServer_ = cups_->Start();
    // Before anything asks for a printer: the process sees this server's printers only.
    qputenv("CUPS_SERVER", QFile::encodeName(cups_->SocketPath()));
    qputenv("CUPS_USER", UnknownUser().toLocal8Bit());
  }
  static void TearDownTestSuite() {
    cups_.reset();
    home_.reset();
  }

  void SetUp() override {
    if (!cups_->Running()) return;
    for (const QString& queue : {kQueue, kFileQueue}) {
      cups_->Client(QStringLiteral(ZABUKI_LPADMIN), {u"-x"_s, queue});
    }
  }

  void RequireServer() {
    if (!whyNoServer_.isEmpty()) GTEST_SKIP() << "no CUPS server: " << whyNoServer_.toStdString();
  }

  // A queue of the given device and driver (lpadmin's arguments after its name).
  void AddQueue(const QString& queue, const QStringList& arguments) {
    RequireServer();
    if (IsSkipped()) return;
    QString output;
    ASSERT_TRUE(cups_->Client(QStringLiteral(ZABUKI_LPADMIN),
                              QStringList{u"-p"_s, queue, u"-E"_s} + arguments, &output))
        << output.toStdString();
  }

  void AddDefaultQueue(const QString& queue, const QStringList& arguments) {
    AddQueue(queue, arguments);
    if (IsSkipped() || HasFatalFailure()) return;
    QString output;
    ASSERT_TRUE(cups_->Client(QStringLiteral(ZABUKI_LPADMIN), {u"-d"_s, queue}, &output))
        << output.toStdString();
    ASSERT_EQ(QPrinterInfo::defaultPrinter().printerName().toStdString(), queue.toStdString());
  }

  // A generic PostScript printer (or another driver) that prints into a file of the server's
  // folder, on the given paper and orientation by default.
  QStringList FileQueue(const QString& queue, const QString& paper,
                        const QString& driver = kGenericPrinter, bool landscape = false) const {
    QDir(cups_->Path(u"out"_s)).mkpath(u"."_s);
    QFile::remove(OutputOf(queue));
    QStringList arguments = {u"-v"_s, u"file://"_s + OutputOf(queue), u"-m"_s, driver,
                             u"-o"_s, u"PageSize="_s + paper};
    if (landscape) arguments << u"-o"_s << u"orientation-requested-default=4"_s;
    return arguments;
  }

  void AddFileQueue(const QString& queue, const QString& paper) {
    AddQueue(queue, FileQueue(queue, paper));
  }

  void AddDefaultFileQueue(const QString& paper, const QString& driver = kGenericPrinter,
                           bool landscape = false) {
    AddDefaultQueue(kFileQueue, FileQueue(kFileQueue, paper, driver, landscape));
  }

  // The user's own lpoptions: settings for a queue ("Dest queue settings"), or what "lpoptions
  // -d" writes ("Default queue"); none when empty.
  static void WriteLpoptions(const QString& line) {
    const QString folder = QDir::home().filePath(u".cups"_s);
    QDir(folder).mkpath(u"."_s);
    QFile file(folder + u"/lpoptions"_s);
    if (line.isEmpty()) {
      file.remove();
      return;
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(line.toUtf8() + "\n");
  }
  static void SetUserOptions(const QString& queue, const QString& settings) {
    WriteLpoptions(settings.isEmpty() ? QString() : u"Dest "_s + queue + u' ' + settings);
  }

  // The document a driverless printer got from the server, once no job is pending and the
  // document has ended; empty when none comes within the limit.
  QString WaitForDocument(const test::DriverlessPrinter& printer) {
    const QDeadlineTimer deadline(kOutputSeconds * 1000);
    while (!deadline.hasExpired()) {
      const QStringList documents = printer.Documents();
      QFile file(documents.isEmpty() ? QString() : documents.last());
      if (PendingJobs().isEmpty() && file.open(QIODevice::ReadOnly) &&
          file.readAll().trimmed().endsWith("%%EOF")) {
        return documents.last();
      }
      QThread::msleep(200);
    }
    ADD_FAILURE() << "no document at the driverless printer within " << kOutputSeconds << " s"
                  << cups_->LogTail().toStdString();
    return {};
  }

  QString OutputOf(const QString& queue) const { return cups_->Path(u"out/"_s + queue + u".ps"_s); }

  // Runs a job on a sheet of three rows while the server is frozen or may freeze, and lets the
  // server go on once the job's bound has passed: a job that waited longer would then go on
  // and print, and the checks after it would see that. True when the job came back first.
  bool PrintWhileTheServerMayFreeze(DefaultPrinterResult& result) {
    std::atomic<bool> thawed = false;
    const auto server = static_cast<pid_t>(cups_->ProcessId());
    std::thread thaw([&thawed, server] {
      const QDeadlineTimer deadline(
          std::chrono::duration_cast<std::chrono::milliseconds>(kGiveUpBound));
      while (!deadline.hasExpired() && !thawed) QThread::msleep(20);
      thawed = true;
      kill(server, SIGCONT);
    });
    result = PrintOnDefaultPrinter(test::NumberedSheet(3), u"", u"");
    const bool gaveUpFirst = !thawed.exchange(true);
    thaw.join();
    cups_->Thaw();
    return gaveUpFirst;
  }

  // The jobs waiting or printing, one a line.
  QString PendingJobs() {
    QString pending;
    EXPECT_TRUE(cups_->Client(QStringLiteral(ZABUKI_LPSTAT), {u"-o"_s}, &pending))
        << pending.toStdString();
    return pending.trimmed();
  }

  // How many jobs the server has cancelled.
  long Cancelled() {
    const std::vector<ipp_jstate_t> states = JobStates();
    return std::count(states.begin(), states.end(), IPP_JSTATE_CANCELED);
  }

  // The state of every job the server holds or has held.
  std::vector<ipp_jstate_t> JobStates() {
    std::vector<ipp_jstate_t> states;
    http_t* http = httpConnect2(QFile::encodeName(cups_->SocketPath()).constData(), 0, nullptr,
                                AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 10'000, nullptr);
    if (http == nullptr) {
      ADD_FAILURE() << "cannot reach the server: " << cupsLastErrorString();
      return states;
    }
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) states.push_back(jobs[i].state);
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return states;
  }

  QString ServerLog() const {
    QFile log(cups_->Path(u"log/error_log"_s));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
  }

  // The copies and the options the server's filters got for the last job (argv 4 and 5).
  std::pair<QString, QString> LastJobArguments() const {
    const QString text = ServerLog();
    const auto last = [&](int n) {
      const QRegularExpression argument(uR"re(\] argv\[%1\]="([^"]*)")re"_s.arg(n));
      QString value;
      for (const QRegularExpressionMatch& m : argument.globalMatch(text)) value = m.captured(1);
      return value;
    };
    return {last(4), last(5)};
  }

  // Every job the server holds or has held, one a line; empty when there is none.
  QString Jobs() {
    QString jobs;
    EXPECT_TRUE(cups_->Client(QStringLiteral(ZABUKI_LPSTAT), {u"-W"_s, u"all"_s, u"-o"_s}, &jobs))
        << jobs.toStdString();
    return jobs.trimmed();
  }

  // The file a queue printed into, once no job is pending and the file has ended; empty when
  // none comes within the limit.
  QByteArray WaitForOutput(const QString& queue) {
    const QDeadlineTimer deadline(kOutputSeconds * 1000);
    while (!deadline.hasExpired()) {
      QString pending;
      QFile file(OutputOf(queue));
      if (cups_->Client(QStringLiteral(ZABUKI_LPSTAT), {u"-o"_s}, &pending) &&
          pending.trimmed().isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray content = file.readAll();
        if (content.contains("%%EOF")) return content;
      }
      QThread::msleep(200);
    }
    ADD_FAILURE() << "no output from " << queue.toStdString() << " within " << kOutputSeconds
                  << " s" << cups_->LogTail().toStdString();
    return {};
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
  static std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<test::DriverlessPrinter> driverless_;
};

std::unique_ptr<test::PrivateCups> CupsPrintTest::cups_;
QString CupsPrintTest::whyNoServer_;
std::unique_ptr<QTemporaryDir> CupsPrintTest::home_;

TEST_F(CupsPrintTest, AnEmptySheetIsRefusedBeforeAnyPrinterIsAskedFor) {
  const DefaultPrinterResult empty = PrintOnDefaultPrinter(test::NumberedSheet(0), u"", u"");
  EXPECT_FALSE(empty.offerPdf);
  EXPECT_EQ(empty.job.outcome, PrintOutcome::NothingToPrint);
}

// Each way of having no printer to print on says which one it is, and prints nothing.
TEST_F(CupsPrintTest, WithNoPrinterToPrintOnTheJobSaysWhy) {
  RequireServer();
  if (IsSkipped()) return;
  enum class Case { NoQueue, NoDefault, StaleDefault, ServerDown };
  const QString gone = u"zabuki_gone"_s;
  const struct {
    Case situation;
    std::u16string reason;
  } cases[] = {
      {Case::NoQueue, std::u16string(kNoPrinter)},
      {Case::NoDefault,
       std::u16string(kNoDefaultPrinter) + u'\r' + std::u16string(ChooseDefaultPrinterHint())},
      // The user's default (lpoptions -d) names a queue that is gone, while the server's
      // default is there.
      {Case::StaleDefault,
       U16(Q(kDefaultPrinterGone).arg(gone)) + u'\r' + std::u16string(ChooseDefaultPrinterHint())},
      {Case::ServerDown, std::u16string(kPrintServiceSilent)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.reason));
    if (c.situation == Case::NoDefault) {
      // Two queues, and neither is the default: the server chooses none by itself.
      for (const QString& queue : {kQueue, kFileQueue}) {
        AddFileQueue(queue, u"A4"_s);
        if (HasFatalFailure()) return;
      }
      ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
      ASSERT_EQ(QPrinterInfo::availablePrinterNames().size(), 2);
    }
    if (c.situation == Case::StaleDefault) {
      AddDefaultFileQueue(u"A4"_s);
      if (HasFatalFailure()) return;
      WriteLpoptions(u"Default "_s + gone);
    }
    if (c.situation == Case::ServerDown) cups_->Stop();
    const DefaultPrinterResult result = PrintOnDefaultPrinter(test::NumberedSheet(3), u"", u"");
    WriteLpoptions({});
    EXPECT_TRUE(result.offerPdf);
    EXPECT_EQ(result.job.outcome, PrintOutcome::DeviceFailed);
    EXPECT_EQ(ToUtf8(result.job.reason), ToUtf8(c.reason));
    EXPECT_EQ(result.job.pages, 0);
    if (c.situation == Case::ServerDown) {
      ASSERT_EQ(cups_->Start(), QString());
    } else {
      EXPECT_EQ(Jobs().toStdString(), "");
    }
  }
}

// A server that hangs (stopped by a signal) takes the connection and never answers: the job
// gives up on it within its limit instead of holding the window until the server goes on.
TEST_F(CupsPrintTest, AServerThatHangsIsGivenUpOn) {
  AddDefaultFileQueue(u"A4"_s);
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_TRUE(cups_->Freeze());
  DefaultPrinterResult result;
  EXPECT_TRUE(PrintWhileTheServerMayFreeze(result));
  EXPECT_TRUE(result.offerPdf);
  EXPECT_EQ(ToUtf8(result.job.reason), ToUtf8(kPrintServiceSilent));
  EXPECT_EQ(result.job.pages, 0);
  EXPECT_EQ(Jobs().toStdString(), "");
}

// A server that stops answering in the middle of the exchange: right after it has answered the
// check, or after it has created the job. The job gives up within its limit all the same and
// says so, and a job the server holds in part is cancelled: once the server goes on, nothing
// prints.
TEST_F(CupsPrintTest, AServerThatFreezesDuringTheJobIsGivenUpOn) {
  const struct {
    const char* situation;
    ipp_op_t freezeAfter;
    std::u16string_view reason;
    bool jobCreated;
  } cases[] = {
      {"after the check", IPP_OP_CUPS_GET_PRINTERS, kPrintServiceSilent, false},
      {"after the job was created", IPP_OP_CREATE_JOB, kPrintServiceStopped, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    AddDefaultFileQueue(u"A4"_s);
    if (IsSkipped() || HasFatalFailure()) return;
    const auto cancelledBefore = Cancelled();
    test::FreezingDoor door(cups_->SocketPath(), static_cast<pid_t>(cups_->ProcessId()),
                            c.freezeAfter);
    ASSERT_EQ(door.Error().toStdString(), "");
    cupsSetServer(QFile::encodeName(door.SocketPath()).constData());
    DefaultPrinterResult result;
    const bool gaveUpFirst = PrintWhileTheServerMayFreeze(result);
    cupsSetServer(nullptr);
    EXPECT_TRUE(door.Froze());
    EXPECT_TRUE(gaveUpFirst);
    EXPECT_TRUE(result.offerPdf);
    EXPECT_EQ(ToUtf8(result.job.reason), ToUtf8(c.reason));

    // Once the server goes on, no job is left to print, and none has printed.
    const QDeadlineTimer deadline(kOutputSeconds * 1000);
    while (!deadline.hasExpired() && !PendingJobs().isEmpty()) QThread::msleep(100);
    EXPECT_EQ(PendingJobs().toStdString(), "");
    EXPECT_EQ(Cancelled(), cancelledBefore + (c.jobCreated ? 1 : 0));
    EXPECT_FALSE(QFile::exists(OutputOf(kFileQueue)));
  }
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
  ASSERT_FALSE(result.offerPdf);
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

// The job prints on the paper the default printer holds, in the orientation its settings or the
// user's own ask for, and its pages break where that paper ends: two pages full and one row
// more make three pages, each of the paper's size. The user's other settings for the printer
// go with the job.
TEST_F(CupsPrintTest, TheJobPrintsOnTheDefaultPrintersOwnPaper) {
  const struct {
    const char* name;
    QString paper;         // the queue's default paper
    bool queueLandscape;   // the queue's default orientation
    QString userOptions;   // the user's lpoptions line for the queue
    bool driverless;       // an IPP Everywhere printer with no driver of its own
    double width, height;  // points, the paper upright
    bool landscape;        // the page lies across the paper
    int copies;            // the copies of each page that come out
    QStringList settings;  // options the server's filters are told
  } cases[] = {
      {"A4", u"A4"_s, false, {}, false, 595, 842, false, 1, {}},
      {"JIS B5", u"B5"_s, false, {}, false, 516, 729, false, 1, {}},
      {"Letter", u"Letter"_s, false, {}, false, 612, 792, false, 1, {}},
      {"A5", u"A5"_s, false, {}, false, 420, 595, false, 1, {}},
      {"A5 landscape", u"A5"_s, true, {}, false, 420, 595, true, 1, {}},
      {"Legal", u"Legal"_s, false, {}, false, 612, 1008, false, 1, {}},
      {"A5 the user turns",
       u"A5"_s,
       false,
       u"orientation-requested=4 copies=2 sides=two-sided-long-edge media-source=tray-2"_s,
       false,
       420,
       595,
       true,
       2,
       {u"sides=two-sided-long-edge"_s, u"media-source=tray-2"_s}},
      {"A4 the user sets to A5",
       u"A4"_s,
       false,
       u"media=iso_a5_148x210mm"_s,
       false,
       420,
       595,
       false,
       1,
       {}},
      {"a driverless printer", {}, false, {}, true, 612, 792, false, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cups_->Client(QStringLiteral(ZABUKI_LPADMIN), {u"-x"_s, kFileQueue});  // settings and all
    if (c.driverless) {
      driverless_ = std::make_unique<test::DriverlessPrinter>();
      if (const QString why = driverless_->Start(); !why.isEmpty()) {
        ADD_FAILURE() << "no driverless printer: " << why.toStdString();
        continue;
      }
      // The server makes the queue's driver from the printer's answer in the background, and
      // says when the queue is ready.
      const QString ready = u"Printer \"%1\" is now available."_s.arg(kFileQueue);
      const qsizetype readyBefore = ServerLog().count(ready);
      AddDefaultQueue(kFileQueue, {u"-v"_s, driverless_->Uri(), u"-m"_s, u"everywhere"_s});
      const QDeadlineTimer deadline(kOutputSeconds * 1000);
      while (!deadline.hasExpired() && ServerLog().count(ready) == readyBefore) QThread::msleep(50);
      ASSERT_GT(ServerLog().count(ready), readyBefore) << cups_->LogTail().toStdString();
    } else {
      AddDefaultFileQueue(c.paper, kGenericPrinter, c.queueLandscape);
    }
    if (IsSkipped() || HasFatalFailure()) return;
    SetUserOptions(kFileQueue, c.userOptions);
    const int perPage = RowsPerPage(c.landscape ? c.width : c.height);
    ASSERT_GT(perPage, 0);
    const DefaultPrinterResult result =
        PrintOnDefaultPrinter(test::NumberedSheet(2 * perPage + 1), u"用紙", u"");
    SetUserOptions(kFileQueue, {});
    ASSERT_FALSE(result.offerPdf) << ToUtf8(result.job.reason);
    ASSERT_EQ(result.job.outcome, PrintOutcome::Printed) << ToUtf8(result.job.reason);
    EXPECT_EQ(result.job.pages, 3);
    EXPECT_EQ(result.queueNote, u"");

    std::vector<QImage> pages;
    QSizeF paper;
    if (c.driverless) {
      const QString pdf = WaitForDocument(*driverless_);
      if (HasFailure()) return;
      for (int page = 1; page <= test::PdfPageCount(pdf); ++page) {
        pages.push_back(test::PdfPageImage(pdf, page, 100));
      }
      paper = PdfPaper(pdf);
    } else {
      const QByteArray postScript = WaitForOutput(kFileQueue);
      if (HasFailure()) return;
      EXPECT_EQ(PostScriptPages(postScript), 3);
      pages = PostScriptPageImages(postScript);
      paper = BoundingBox(postScript);
    }
    std::vector<int> rows, expected;
    for (const QImage& page : pages) rows.push_back(LongRules(page, c.landscape) - 1);
    for (const int onPage : {perPage, perPage, 1})
      expected.insert(expected.end(), c.copies, onPage);
    EXPECT_EQ(rows, expected);
    EXPECT_NEAR(paper.width(), c.width, 1.5);
    EXPECT_NEAR(paper.height(), c.height, 1.5);
    const auto [copies, options] = LastJobArguments();
    EXPECT_EQ(copies.toInt(), c.copies);
    for (const QString& setting : c.settings) {
      EXPECT_TRUE(options.split(u' ').contains(setting)) << options.toStdString();
    }
  }
  driverless_.reset();
}

// On a paper that holds no row the job is refused before anything reaches the printer.
TEST_F(CupsPrintTest, APaperTooShortForARowIsRefusedBeforePrinting) {
  AddDefaultFileQueue(u"w288h72"_s, kLabelPrinter);  // a label of 4 x 1 inch
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_LT(RowsPerPage(72), 1);
  const DefaultPrinterResult result = PrintOnDefaultPrinter(test::NumberedSheet(3), u"", u"");
  EXPECT_TRUE(result.offerPdf);  // the same printout fits on the PDF file's paper
  EXPECT_EQ(result.job.outcome, PrintOutcome::PaperTooShort);
  EXPECT_EQ(ToUtf8(result.job.reason), ToUtf8(kPaperTooShort));
  EXPECT_EQ(Jobs().toStdString(), "");
  EXPECT_FALSE(QFile::exists(OutputOf(kFileQueue)));
}

// A job for a paused queue waits in it, and the closing note says so.
TEST_F(CupsPrintTest, AJobForAPausedQueueIsNoted) {
  AddDefaultFileQueue(u"A4"_s);
  if (IsSkipped() || HasFatalFailure()) return;
  QString output;
  ASSERT_TRUE(cups_->Client(QStringLiteral(ZABUKI_CUPSDISABLE), {kFileQueue}, &output))
      << output.toStdString();
  const DefaultPrinterResult paused = PrintOnDefaultPrinter(test::NumberedSheet(3), u"", u"");
  ASSERT_EQ(paused.job.outcome, PrintOutcome::Printed) << ToUtf8(paused.job.reason);
  EXPECT_EQ(ToUtf8(paused.queueNote), ToUtf8(U16(Q(kQueuePaused).arg(kFileQueue))));
  QString pending;
  ASSERT_TRUE(cups_->Client(QStringLiteral(ZABUKI_LPSTAT), {u"-o"_s, kFileQueue}, &pending));
  EXPECT_EQ(pending.trimmed().count(u'\n'), 0) << "one job waits: " << pending.toStdString();
  EXPECT_TRUE(pending.startsWith(kFileQueue)) << pending.toStdString();

  // Going on again, the queue prints the job and a new one has no note.
  ASSERT_TRUE(cups_->Client(QStringLiteral(ZABUKI_CUPSENABLE), {kFileQueue}, &output))
      << output.toStdString();
  WaitForOutput(kFileQueue);
  const DefaultPrinterResult running = PrintOnDefaultPrinter(test::NumberedSheet(3), u"", u"");
  ASSERT_EQ(running.job.outcome, PrintOutcome::Printed) << ToUtf8(running.job.reason);
  EXPECT_EQ(running.queueNote, u"");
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
  EXPECT_TRUE(result.offerPdf);
  EXPECT_EQ(result.job.outcome, PrintOutcome::DeviceFailed);
  const std::string reason = ToUtf8(result.job.reason);
  EXPECT_NE(reason.find("受け付けませんでした"), std::string::npos) << reason;
  EXPECT_NE(reason.find(kQueue.toStdString()), std::string::npos) << reason;
}

}  // namespace
}  // namespace zabuki

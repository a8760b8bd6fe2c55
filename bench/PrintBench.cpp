// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// A print job of 300 rows on the default printer of a CUPS server of the bench's own: the job
// as it goes (the pages as a PDF handed over the program's own libcups connection) against the
// floor of Qt's print support, which the job went through before and still goes through where
// the system's printing answers Qt itself. Both are timed from the command to the window's
// return; the queue is paused, so that the server's filters do not run during the rounds. Not a
// test: prints the figures and the goal. Needs root, as the private server does.
//
// usage: zabuki_print_bench [ROUNDS]

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Interleaved.h"
#include "core/RowTable.h"
#include "print/qt/SheetPrinting.h"
#include "tests/printqt/PrivateCups.h"

namespace {

using namespace zabuki;
using namespace Qt::Literals::StringLiterals;

const QString kQueue = u"zabuki_bench"_s;

RowTable Rows() {
  std::vector<RowRecord> records;
  for (int k = 1; k <= 300; ++k) {
    records.push_back({u"交通費" + std::u16string(k % 7, u'x'),
                       k % 2 ? u"ﾀｸｼｰ" : u"電車と地下鉄",
                       1380.5 * k,
                       {}});
  }
  RowTable rows;
  rows.ReplaceRows(std::move(records));
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  test::PrivateCups cups;
  if (const QString why = cups.Start(); !why.isEmpty()) {
    std::fprintf(stderr, "no CUPS server: %s\n", why.toLocal8Bit().constData());
    return 2;
  }
  // Before anything asks for a printer: the process sees this server's printers only.
  qputenv("CUPS_SERVER", QFile::encodeName(cups.SocketPath()));
  QString output;
  if (!cups.Client(QStringLiteral(ZABUKI_LPADMIN),
                   {u"-p"_s, kQueue, u"-E"_s, u"-v"_s, u"file:///dev/null"_s, u"-m"_s,
                    u"drv:///sample.drv/generic.ppd"_s, u"-o"_s, u"PageSize=A4"_s},
                   &output) ||
      !cups.Client(QStringLiteral(ZABUKI_LPADMIN), {u"-d"_s, kQueue}, &output) ||
      !cups.Client(QStringLiteral(ZABUKI_CUPSDISABLE), {kQueue}, &output)) {
    std::fprintf(stderr, "cannot set up the queue: %s\n", output.toLocal8Bit().constData());
    return 2;
  }
  const RowTable rows = Rows();
  bool ok = true;
  const auto check = [&ok](const DefaultPrinterResult& result) {
    ok = ok && result.job.outcome == PrintOutcome::Printed;
  };
  const auto clear = [&cups] { cups.Client(QStringLiteral(ZABUKI_CANCEL), {u"-a"_s, kQueue}); };
  std::printf("A print job of 300 rows on A4 (%d rounds)\n", rounds);
  const auto medians = bench::InterleavedMedians(
      rounds, {{"through Qt's print support (floor)", clear,
                [&] { check(PrintThroughQtPrinter(rows, u"bench", u"memo")); }},
               {"as a PDF over the program's connection", clear,
                [&] { check(PrintOnDefaultPrinter(rows, u"bench", u"memo")); }}});
  const bool met = bench::ReportRatio("the job against Qt's", medians[1], medians[0], 1.0);
  if (!ok) {
    std::fprintf(stderr, "a job did not print\n");
    return 1;
  }
  return met ? 0 : 1;
}

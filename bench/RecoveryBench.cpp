// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The recovery copy of a 300-row sheet against the sheet writer alone, which is its floor: the
// copy is that writer's file plus a small record beside it. Run by hand:
// build/bench/zabuki_recovery_bench [rounds].

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/ApplicationSetup.h"
#include "bench/BenchPlatform.h"
#include "bench/Interleaved.h"
#include "core/UndoHistory.h"
#include "core/qt/QtText.h"
#include "sheetfile/SheetFile.h"
#include "ui/design/ControlNames.h"
#include "ui/platform/Platform.h"
#include "ui/recovery/RecoveryCopy.h"
#include "ui/window/MainForm.h"

using namespace zabuki;
using namespace zabuki::ui;
using zabuki::app::PrepareApplication;

namespace {

using bench::BenchPlatform;

RowTable Rows(int n) { return bench::NumberedRows(static_cast<std::size_t>(n)); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
  qputenv("LOCALAPPDATA", QFile::encodeName(state.path()));
  QApplication app(argc, argv);
  PrepareApplication();
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;

  QTemporaryDir dir;
  const RowTable rows = Rows(RowTable::kEditLimit);
  const QString sheet = dir.filePath(QStringLiteral("sheet.123"));
  const QString alone = dir.filePath(QStringLiteral("alone.123"));
  if (!WriteSheetFile(ToPath(sheet), {1500, 1500, 6360, 6060}, u"メモ", rows).ok) {
    std::fprintf(stderr, "cannot write the sheet file\n");
    return 1;
  }
  BenchPlatform platform;
  MainForm form(platform);
  form.Load({});
  platform.path = sheet;
  form.findChild<QAbstractButton*>(QString::fromLatin1(names::kOpenButton))->click();
  auto* memo = form.findChild<QLineEdit*>(QString::fromLatin1(names::kSheetMemoField));
  bool flip = false;

  const SheetSnapshot before = TakeSnapshot(form.Sheet(), 1);
  const std::vector<bench::Case> cases = {
      {"the sheet writer, 300 rows",
       {},
       [&] {
         (void)WriteSheetFile(ToPath(alone), {1500, 1500, 6360, 6060}, u"メモ", rows);
       }},
      {"the recovery copy, 300 rows",
       [&] {
         // A change of the sheet memo makes the sheet unsaved.
         flip = !flip;
         memo->setText(flip ? QStringLiteral("メモ2") : QStringLiteral("メモ"));
       },
       [&] { form.Recovery().WriteNow(); }},
      // What every row command adds for undo: the sheet as it is, taken after the step before,
      // whose rows and texts it shares where they are unchanged.
      {"an undo step's snapshot of 300 rows",
       {},
       [&] { (void)TakeSnapshot(form.Sheet(), 1, &before); }},
  };
  std::printf("%d rounds, offscreen, in %s\n", rounds, qPrintable(dir.path()));
  const std::vector<double> m = bench::InterleavedMedians(rounds, cases);
  if (form.Sheet().rows.Count() != RowTable::kEditLimit || platform.messages > 0 ||
      !QFile::exists(form.Recovery().OwnCopyPath())) {
    std::fprintf(stderr, "the copy was not written\n");
    return 1;
  }
  std::printf("  an undo step costs %.1f us, %.2f%% of the writer\n", m[2], 100 * m[2] / m[0]);
  return bench::ReportRatio("recovery copy against the writer alone", m[1], m[0], 1.5) ? 0 : 1;
}

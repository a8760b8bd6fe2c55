// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// The grid's share of a sort and of an Open, on the offscreen platform. Not a test: prints the
// medians of interleaved rounds and the ratios.
// - the grid update after a sort (the 903 cells rewritten from the table) against the sort
//   itself, the model's SortRows of the same full sheet: goal 0.5x at most;
// - an Open of 301 rows into a window that holds 301 rows against the same Open into an empty
//   window: goal 1.5x at most;
// - a repaint of the grid, and a select-all with its repaint, with a memo of 1,048,576
//   characters on screen against the same on a sheet of 10 short rows: goal 1.5x at most, so
//   that no sheet a file may bring in makes an action slower than a frame of the usual one.
//
// usage: zabuki_grid_bench [ROUNDS]

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ApplicationSetup.h"
#include "bench/BenchPlatform.h"
#include "bench/Interleaved.h"
#include "core/Sort.h"
#include "core/qt/QtText.h"
#include "sheetfile/SheetFile.h"
#include "ui/design/ControlNames.h"
#include "ui/platform/Platform.h"
#include "ui/sheet/LayoutRules.h"
#include "ui/widgets/GridView.h"
#include "ui/window/MainForm.h"

namespace {

using namespace zabuki;
using namespace zabuki::ui;

using bench::BenchPlatform;

RowTable FullSheet() { return bench::NumberedRows(RowTable::kCapacity); }

// Ten short rows; with longMemo, row 5's memo 1 is the longest text a sheet file may hold.
RowTable TenRows(bool longMemo) {
  std::vector<RowRecord> rows(10);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].memo1 = u"品目" + U16(QString::number(i));
    rows[i].memo2 = u"メモ";
    rows[i].value = static_cast<double>(i) * 12.5;
  }
  if (longMemo) rows[4].memo1.assign(kMaxLineBytes, u'a');
  RowTable t;
  t.ReplaceRows(std::move(rows));
  return t;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The windows' recovery copies stay away from the user's own.
  QTemporaryDir state;
  qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
  qputenv("LOCALAPPDATA", QFile::encodeName(state.path()));
  QApplication app(argc, argv);
  app::PrepareApplication();
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;

  // The sort and the grid update after it.
  RowTable ascending = FullSheet();
  RowTable descending = ascending;
  SortRows(descending, SortKey::Memo1, SortOrder::Descending);
  RowTable sorting;
  QTableWidget table;
  table.resize(420, 320);
  GridView grid(&table, Twips());
  grid.SetUp();
  grid.SetColumnWidths(MemoColumnWidths(grid.WidthTwips(), true, true));
  grid.ReplaceRows(ascending);
  table.show();
  bool showsAscending = true;

  // Opens: one window that always holds 301 rows, one that is emptied before every Open.
  QTemporaryDir dir;
  const QString full = dir.filePath(QStringLiteral("full.123"));
  const QString empty = dir.filePath(QStringLiteral("empty.123"));
  if (!WriteSheetFile(ToPath(full), {1500, 1500, 6360, 6060}, u"メモ", ascending).ok ||
      !WriteSheetFile(ToPath(empty), {1500, 1500, 6360, 6060}, u"メモ", RowTable()).ok) {
    std::fprintf(stderr, "cannot write the sheet files\n");
    return 1;
  }
  BenchPlatform overPlatform, intoPlatform;
  MainForm over(overPlatform), into(intoPlatform);
  over.Load({});
  into.Load({});
  auto* overOpen = over.findChild<QAbstractButton*>(QString::fromLatin1(names::kOpenButton));
  auto* intoOpen = into.findChild<QAbstractButton*>(QString::fromLatin1(names::kOpenButton));
  overPlatform.path = full;
  overOpen->click();

  // Repaints: a window with ten short rows, one whose fifth row holds the long memo.
  const QString ten = dir.filePath(QStringLiteral("ten.123"));
  const QString tenLong = dir.filePath(QStringLiteral("ten-long.123"));
  if (!WriteSheetFile(ToPath(ten), {1500, 1500, 6360, 6060}, u"", TenRows(false)).ok ||
      !WriteSheetFile(ToPath(tenLong), {1500, 1500, 6360, 6060}, u"", TenRows(true)).ok) {
    std::fprintf(stderr, "cannot write the ten-row sheet files\n");
    return 1;
  }
  BenchPlatform shortPlatform, longPlatform;
  MainForm shortForm(shortPlatform), longForm(longPlatform);
  shortPlatform.path = ten;
  longPlatform.path = tenLong;
  for (MainForm* form : {&shortForm, &longForm}) {
    form->Load({});
    form->findChild<QAbstractButton*>(QString::fromLatin1(names::kOpenButton))->click();
    Settle();
  }
  auto* shortGrid = shortForm.findChild<QTableWidget*>(QString::fromLatin1(names::kGrid));
  auto* longGrid = longForm.findChild<QTableWidget*>(QString::fromLatin1(names::kGrid));
  auto repaint = [](QTableWidget* grid) { grid->viewport()->repaint(); };
  auto selectAll = [](QTableWidget* grid) {
    grid->selectAll();
    grid->viewport()->repaint();
  };
  auto deselect = [](QTableWidget* grid) {
    grid->clearSelection();
    Settle();
  };

  const std::vector<bench::Case> cases = {
      {"SortRows of 301 rows (worst case)", [&] { sorting = ascending; },
       [&] { SortRows(sorting, SortKey::Memo1, SortOrder::Descending, [] {}); }},
      {"grid update after the sort (903 cells)", Settle,
       [&] {
         grid.RewriteAll(showsAscending ? descending : ascending);
         showsAscending = !showsAscending;
       }},
      {"Open of 301 rows into an empty window",
       [&] {
         intoPlatform.path = empty;
         intoOpen->click();
         intoPlatform.path = full;
         Settle();
       },
       [&] { intoOpen->click(); }},
      {"Open of 301 rows over 301 rows", Settle, [&] { overOpen->click(); }},
      {"repaint of 10 short rows", Settle, [&] { repaint(shortGrid); }},
      {"repaint with a 1 MiB memo on screen", Settle, [&] { repaint(longGrid); }},
      {"select all of 10 short rows", [&] { deselect(shortGrid); }, [&] { selectAll(shortGrid); }},
      {"select all with a 1 MiB memo", [&] { deselect(longGrid); }, [&] { selectAll(longGrid); }},
  };
  std::printf("%d rounds, offscreen\n", rounds);
  const std::vector<double> m = bench::InterleavedMedians(rounds, cases);
  if (over.Sheet().rows.Count() != 301 || into.Sheet().rows.Count() != 301 ||
      overPlatform.messages + intoPlatform.messages > 0) {
    std::fprintf(stderr, "an Open did not bring in the 301 rows\n");
    return 1;
  }
  if (longForm.Sheet().rows.Slot(5).memo1.size() != kMaxLineBytes ||
      shortForm.Sheet().rows.Count() != 10 || shortPlatform.messages + longPlatform.messages > 0) {
    std::fprintf(stderr, "an Open did not bring in the ten rows\n");
    return 1;
  }
  bool met = bench::ReportRatio("grid update against the sort", m[1], m[0], 0.5);
  met = bench::ReportRatio("Open over 301 rows against into an empty one", m[3], m[2], 1.5) && met;
  met = bench::ReportRatio("repaint with a 1 MiB memo against without", m[5], m[4], 1.5) && met;
  met = bench::ReportRatio("select all with a 1 MiB memo against without", m[7], m[6], 1.5) && met;
  return met ? 0 : 1;
}

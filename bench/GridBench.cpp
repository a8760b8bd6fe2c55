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
//   that no sheet a file may bring in makes an action slower than a frame of the usual one;
// - a memo of 65,536 kana and of 1,048,576 ASCII characters in ﾒﾓ1: the click that picks its row,
// and a key
//   typed into it, each with the painted field, against a bare QLineEdit given the same text or
//   key and painted: goal 1.1x at most (its own time beyond), and for 64 KiB a frame (16.7 ms).
//
// usage: zabuki_grid_bench [ROUNDS]

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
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

// Ten short rows; row 5's memo 1 has longMemo characters when it is not 0, all of them fill.
RowTable TenRows(std::size_t longMemo, char16_t fill = u'a') {
  std::vector<RowRecord> rows(10);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].memo1 = u"品目" + U16(QString::number(i));
    rows[i].memo2 = u"メモ";
    rows[i].value = static_cast<double>(i) * 12.5;
  }
  if (longMemo > 0) rows[4].memo1.assign(longMemo, fill);
  RowTable t;
  t.ReplaceRows(std::move(rows));
  return t;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void TypeKey(QWidget* widget, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

// The window with a long memo in row 5, and a bare QLineEdit of memo 1's size and face.
struct LongMemoSheet {
  std::size_t length = 0;
  BenchPlatform platform;
  std::unique_ptr<MainForm> form;
  QTableWidget* grid = nullptr;
  QLineEdit* memo1 = nullptr;
  QLineEdit bare;
  QString text;

  // A click on memo 1 of a row: the view makes the cell current and tells of the click.
  void Pick(int row) {
    const QModelIndex cell = grid->model()->index(row - 1, 1);
    grid->setCurrentIndex(cell);
    emit grid->clicked(cell);
  }
};

// The memo field holding a long memo against the bare widget. True when the goals are met.
bool MemoFieldGoals(int rounds, const QString& folder) {
  std::vector<std::unique_ptr<LongMemoSheet>> sheets;
  // 64 KiB of kana, as a memo is typed; 1 MiB of ASCII, the longest line a sheet file holds.
  for (const auto& [length, fill] :
       {std::pair{std::size_t{1} << 16, u'あ'}, std::pair{kMaxLineBytes, u'a'}}) {
    auto s = std::make_unique<LongMemoSheet>();
    s->length = length;
    s->text = QString(static_cast<qsizetype>(length), QChar(fill));
    const QString path = folder + QStringLiteral("/long-%1.123").arg(length);
    if (!WriteSheetFile(ToPath(path), {1500, 1500, 6360, 6060}, u"", TenRows(length, fill)).ok) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return false;
    }
    s->form = std::make_unique<MainForm>(s->platform);
    s->form->Load({});
    s->platform.path = path;
    s->form->findChild<QAbstractButton*>(QString::fromLatin1(names::kOpenButton))->click();
    s->grid = s->form->findChild<QTableWidget*>(QString::fromLatin1(names::kGrid));
    s->memo1 = s->form->findChild<QLineEdit*>(QString::fromLatin1(names::kMemo1Field));
    // Bare: the face every control has, as Qt lays it out by default.
    s->bare.setFont(QApplication::font());
    s->bare.setMaxLength(s->memo1->maxLength());
    s->bare.resize(s->memo1->size());
    s->bare.show();
    Settle();
    sheets.push_back(std::move(s));
  }
  std::vector<bench::Case> cases;
  for (const auto& sheet : sheets) {
    LongMemoSheet& s = *sheet;
    const std::string size = s.length == kMaxLineBytes ? "1 MiB" : "64 KiB";
    cases.push_back({"bare QLineEdit takes " + size + " and paints",
                     [&s] {
                       s.bare.clear();
                       Settle();
                     },
                     [&s] {
                       s.bare.setText(s.text);
                       s.bare.repaint();
                     }});
    cases.push_back({"pick of the row with a " + size + " memo",
                     [&s] {
                       s.Pick(1);
                       Settle();
                     },
                     [&s] {
                       s.Pick(5);
                       s.form->repaint();
                     }});
    cases.push_back({"a key into bare QLineEdit with " + size,
                     [&s] {
                       if (s.bare.text().size() != s.text.size()) s.bare.setText(s.text);
                       s.bare.setFocus();
                       s.bare.end(false);
                       Settle();
                     },
                     [&s] {
                       TypeKey(&s.bare, Qt::Key_X, QStringLiteral("x"));
                       s.bare.repaint();
                     }});
    cases.push_back({"a key into memo 1 with a " + size + " memo",
                     [&s] {
                       if (s.memo1->text().size() != s.text.size()) s.Pick(5);
                       s.memo1->setFocus();
                       s.memo1->end(false);
                       Settle();
                     },
                     [&s] {
                       TypeKey(s.memo1, Qt::Key_X, QStringLiteral("x"));
                       s.memo1->repaint();
                     }});
  }
  std::printf("%d rounds of the memo field\n", rounds);
  const std::vector<double> m = bench::InterleavedMedians(rounds, cases);
  bool met = true;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::size_t at = 4 * i;
    const std::string size = sheets[i]->length == kMaxLineBytes ? "1 MiB" : "64 KiB";
    met = bench::ReportRatio("pick with a " + size + " memo against bare", m[at + 1], m[at], 1.1) &&
          met;
    met = bench::ReportRatio("a key with a " + size + " memo against bare", m[at + 3], m[at + 2],
                             1.1) &&
          met;
  }
  // One frame at 60 Hz, for a memo of 64 KiB.
  constexpr double kFrame = 1e6 / 60;
  met = bench::ReportRatio("pick with a 64 KiB memo against a frame", m[1], kFrame, 1.0) && met;
  met = bench::ReportRatio("a key with a 64 KiB memo against a frame", m[3], kFrame, 1.0) && met;
  return met;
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
  grid.SetColumnWidths(ColumnWidths(grid.WidthTwips(), kAllShown));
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
  if (!WriteSheetFile(ToPath(ten), {1500, 1500, 6360, 6060}, u"", TenRows(0)).ok ||
      !WriteSheetFile(ToPath(tenLong), {1500, 1500, 6360, 6060}, u"", TenRows(kMaxLineBytes)).ok) {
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
  // Each of these takes a fifth of a second with the longest memo: fewer rounds.
  met = MemoFieldGoals(std::max(5, rounds / 20), dir.path()) && met;
  return met ? 0 : 1;
}

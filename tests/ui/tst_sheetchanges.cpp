// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Every command that changes the sheet tells the window's listeners once, after the grid and
// the figures show the change; a refused or cancelled command tells nothing.

#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

#include "app/ApplicationSetup.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/sheet/SheetChange.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::ChangeKind;
using zabuki::ui::SheetChange;
using zabuki::ui::SheetChanges;
using zabuki::ui::testing::GridMismatch;
using zabuki::ui::testing::SampleRow;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteSheet;

namespace {

struct Heard {
  ChangeKind kind;
  int row, rowBefore;
  QString mismatch;  // what the grid showed wrong when the listener heard of it
  QString total;     // Label2 at that moment
};

// The array is indexed by the enum's integer value, so its order must follow the enumerators of
// ChangeKind, and a kind beyond its end would read past the array. The names go into the failure
// message; the check itself compares the enum values.
QString KindName(ChangeKind kind) {
  static const char* const names[] = {"Append",    "SetField", "Insert", "Delete",
                                      "Sort",      "ClearAll", "Open",   "StartupLoad",
                                      "SheetMemo", "Save",     "Restore"};
  return QString::fromLatin1(names[static_cast<int>(kind)]);
}

// kinds, rows and rowsBefore run in parallel: entry i of each describes the i-th change heard, so
// the three lists need the same length. Empty lists mean the command must tell nothing.
struct Case {
  const char* name;
  std::function<void(Window&, const QString& folder)> run;
  QList<ChangeKind> kinds;  // what the listener hears, in order
  QList<int> rows;          // the row of each, -1 for any
  QList<int> rowsBefore;    // the current row when each began, -1 for any
};

// The form is the context object of the connection, which therefore ends with the form. The lambda
// keeps references to w and heard, so both must exist whenever a command runs.
void Listen(Window& w, QList<Heard>& heard) {
  QObject::connect(&w.form->Changes(), &SheetChanges::Changed, w.form.get(),
                   [&w, &heard](const SheetChange& change) {
                     // The grid and the label are read inside the slot, which runs directly within
                     // the emit. Read after the command, they would show the end state and hide a
                     // signal sent before the grid was refreshed.
                     heard.push_back({change.kind, change.row, change.rowBefore,
                                      GridMismatch(*w.Grid(), w.form->Sheet().rows),
                                      w.LabelText(names::kTotalLabel)});
                   });
}

}  // namespace

class SheetChangesTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void everyCommandTellsOnceAfterTheGridShowsIt() {
    // Each case starts with two data rows and the new row, 3, current. That is where the 3 in rows
    // and rowsBefore comes from: an append lands in row 3, and a command without a pick begins
    // there.
    const Case cases[] = {
        {"a memo appends a row",
         [](Window& w, const QString&) { w.TypeAndEnter(names::kMemo1Field, u"x"_s); },
         {ChangeKind::Append},
         {3},
         {3}},
        {"a number appends a row",
         [](Window& w, const QString&) { w.TypeAndEnter(names::kNumberField, u"4"_s); },
         {ChangeKind::Append},
         {3},
         {3}},
        {"a memo changes a picked row",
         [](Window& w, const QString&) {
           w.PickCell(1, 1);
           w.TypeAndEnter(names::kMemo1Field, u"x"_s);
         },
         {ChangeKind::SetField},
         {1},
         {1}},
        {"a number changes a picked row",
         [](Window& w, const QString&) {
           w.PickCell(2, 3);
           // The pick has put row 2 into the entry fields, so the number field holds 2. Cleared
           // first, it holds 9 alone when Enter commits it.
           w.Field(names::kNumberField)->clear();
           w.TypeAndEnter(names::kNumberField, u"9"_s);
         },
         {ChangeKind::SetField},
         {2},
         {2}},
        {"insert",
         [](Window& w, const QString&) {
           w.PickCell(2, 3);
           w.Click(names::kInsertRowButton);
         },
         {ChangeKind::Insert},
         {2},
         {2}},
        {"delete",
         [](Window& w, const QString&) {
           w.PickCell(1, 3);
           w.Click(names::kDeleteRowButton);
         },
         {ChangeKind::Delete},
         {1},
         {1}},
        {"a refused delete on the new row",
         [](Window& w, const QString&) { w.Click(names::kDeleteRowButton); },
         {},
         {},
         {}},
        {"three sorts",
         [](Window& w, const QString&) {
           w.Click(names::kSortMemo1Button);
           w.Click(names::kSortMemo2Button);
           w.Click(names::kSortNumberButton);
         },
         {ChangeKind::Sort, ChangeKind::Sort, ChangeKind::Sort},
         {-1, -1, -1},
         {3, 3, 3}},
        {"clear all",
         [](Window& w, const QString&) {
           QDialog* dialog = w.OpenDialog(names::kClearAllButton, names::kClearAllDialog);
           // QVERIFY in a lambda returns from the lambda alone; the loop below asks
           // currentTestFailed to stop the test as well.
           QVERIFY(dialog);
           QVERIFY(Window::Answer(dialog, names::kYesButton));
         },
         {ChangeKind::ClearAll},
         {-1},
         {3}},
        {"clear all called off",
         [](Window& w, const QString&) {
           QDialog* dialog = w.OpenDialog(names::kClearAllButton, names::kClearAllDialog);
           QVERIFY(dialog);
           QVERIFY(Window::Answer(dialog, names::kNoButton));
         },
         {},
         {},
         {}},
        {"open",
         [](Window& w, const QString& folder) {
           const QString path = folder + u"/in.123"_s;
           // Three rows replace two, so the new row moves from 3 to 4. The expected rowBefore of 3
           // shows that the change reports the current row as it was before the open.
           WriteSheet(path, {{u"p"_s, u"q"_s, 3}, {u"r"_s, u"s"_s, 4}, {u"t"_s, u"u"_s, 5}});
           w.Open(path);
         },
         {ChangeKind::Open},
         {-1},
         {3}},
        {"an open of a foreign file",
         [](Window& w, const QString& folder) {
           const QString path = folder + u"/foreign.123"_s;
           zabuki::ui::testing::WriteBytes(path, "not a sheet\r\n");
           w.Open(path);
         },
         {},
         {},
         {}},
        {"save",
         [](Window& w, const QString& folder) {
           w.platform.QueueFileName(folder + u"/out.123"_s);
           w.Click(names::kSaveButton);
         },
         {ChangeKind::Save},
         {-1},
         {3}},
        {"a cancelled save",
         [](Window& w, const QString&) {
           w.platform.QueueFileName({});
           w.Click(names::kSaveButton);
         },
         {},
         {},
         {}},
        {"the sheet memo, a key at a time",
         [](Window& w, const QString&) { w.Type(names::kSheetMemoField, u"ab"_s); },
         {ChangeKind::SheetMemo, ChangeKind::SheetMemo},
         {-1, -1},
         {-1, -1}},
    };
    for (const Case& c : cases) {
      QTemporaryDir dir;
      Window w;
      w.TypeRows({{u"a"_s, u"b"_s, u"1"_s}, {u"c"_s, u"d"_s, u"2"_s}});
      QList<Heard> heard;
      // Connected after the two rows are typed, so their own changes stay out of heard.
      Listen(w, heard);
      c.run(w, dir.path());
      if (QTest::currentTestFailed()) return;
      const QString what = QString::fromUtf8(c.name);
      QList<ChangeKind> kinds;
      for (const Heard& h : heard) kinds << h.kind;
      QStringList got, want;
      for (ChangeKind k : kinds) got << KindName(k);
      for (ChangeKind k : c.kinds) want << KindName(k);
      // This comes before the loop because equal lists have equal lengths: the loop then indexes
      // c.rows and c.rowsBefore by the position in heard.
      QVERIFY2(kinds == c.kinds,
               qPrintable(what + u": heard "_s + got.join(u' ') + u", not "_s + want.join(u' ')));
      for (qsizetype i = 0; i < heard.size(); ++i) {
        const Heard& h = heard[i];
        QVERIFY2(h.mismatch.isEmpty(), qPrintable(what + u": "_s + h.mismatch));
        if (c.rows[i] >= 0) QCOMPARE(h.row, c.rows[i]);
        if (c.rowsBefore[i] >= 0) QCOMPARE(h.rowBefore, c.rowsBefore[i]);
      }
      // The figures are fresh when the listener hears of a change that moves them.
      if (!heard.isEmpty() && heard.back().kind != ChangeKind::ClearAll) {
        // The total noted by the listener is compared with the label now that the command is over.
        // Told before the figures were refreshed, the open case would have noted the old 3 against
        // 12 now.
        QCOMPARE(heard.back().total, w.LabelText(names::kTotalLabel));
      }
    }
  }

  // An Open keeps the grid's cells of the rows both sheets have: whatever the grid held, it
  // shows the file's rows alone, on the new row, with nothing highlighted.
  void anOpenShowsTheFilesRowsWhateverTheGridHeld() {
    struct OpenCase {
      int held, inFile;
      bool sorted, halfTyped;  // the held rows sorted last; a last row typed up to its memo
    } const cases[] = {
        {0, 3, false, false}, {3, 0, false, false}, {5, 2, true, false},
        {2, 5, false, true},  {4, 4, true, true},
    };
    for (const OpenCase& c : cases) {
      QTemporaryDir dir;
      Window w;
      QVERIFY(w.WaitActive());
      QList<QStringList> typed;
      for (int i = 1; i <= c.held; ++i)
        typed << QStringList{u"h%1"_s.arg(i), u"g"_s, QString::number(i * 10)};
      w.TypeRows(typed);
      if (c.sorted) w.Click(names::kSortMemo1Button);
      // Enter on a memo alone already appends a row, so the case with 4 held rows has 5 in the
      // grid when the file is opened.
      if (c.halfTyped) w.TypeAndEnter(names::kMemo1Field, u"half"_s);
      std::vector<SampleRow> rows;
      // Memos and number differ from those of the held row in the same place, h1, g, 10 against
      // f1, m, 1.5 in the first, so a held cell left standing is noticed below.
      for (int i = 1; i <= c.inFile; ++i) rows.push_back({u"f%1"_s.arg(i), u"m"_s, i * 1.5});
      const QString path = dir.filePath(u"in.123"_s);
      WriteSheet(path, rows);
      // With the whole grid selected, the empty selection checked at the end has to come from the
      // open.
      w.Grid()->selectAll();
      w.Open(path);
      const QString what = u"%1 rows held, %2 in the file"_s.arg(c.held).arg(c.inFile);
      QCOMPARE(w.DataRows(), c.inFile);
      QVERIFY2(GridMismatch(*w.Grid(), w.form->Sheet().rows).isEmpty(),
               qPrintable(what + u": "_s + GridMismatch(*w.Grid(), w.form->Sheet().rows)));
      for (int i = 1; i <= c.inFile; ++i) {
        // GridMismatch compares the grid with the sheet in memory; this compares it with the
        // values written to the file. Row 2 must read 2, f2, m, 3.
        QCOMPARE(w.Row(i), (QStringList{QString::number(i), u"f%1"_s.arg(i), u"m"_s,
                                        QString::number(i * 1.5)}));
      }
      // x is the row of the current cell. The new row follows the file's rows, so an empty file
      // leaves row 1 current.
      QCOMPARE(w.CurrentCell().x(), c.inFile + 1);
      QVERIFY2(w.Grid()->selectionModel()->selection().isEmpty(), qPrintable(what));
    }
  }
};

QTEST_MAIN(SheetChangesTest)
#include "tst_sheetchanges.moc"

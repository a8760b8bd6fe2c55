// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Undo and redo in the grid over every row command: the sheet, the sort directions, the title
// and the grid's current row come back exactly, and the grid shows them as it did, a number
// cell left blank by a row typed up to its memo blank again.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

#include "app/ApplicationSetup.h"
#include "core/SheetState.h"
#include "tests/ui/WindowFixture.h"
#include "ui/design/ControlNames.h"
#include "ui/widgets/GridView.h"
#include "ui/window/GridUndo.h"

using namespace Qt::StringLiterals;
namespace names = zabuki::ui::names;
using zabuki::ui::testing::GridMismatch;
using zabuki::ui::testing::Window;
using zabuki::ui::testing::WriteSheet;

namespace {

struct Seen {
  zabuki::RowTable rows;
  std::u16string memo, title;
  std::array<zabuki::SortDirection, 3> directions;
  int currentRow;
  QString memoField, caption;
  QStringList entry;        // Text1 to Text3
  QList<QStringList> grid;  // the cell texts of the data rows
  bool operator==(const Seen&) const = default;
};

Seen See(const Window& w) {
  const zabuki::SheetState& s = w.form->Sheet();
  QList<QStringList> grid;
  for (int k = 1; k <= w.DataRows(); ++k) grid << w.Row(k);
  return {s.rows,
          s.sheetMemo,
          s.documentTitle,
          s.sortDirections,
          w.form->Grid().CurrentRow(),
          w.Field(names::kSheetMemoField)->text(),
          w.form->windowTitle(),
          {w.Field(names::kMemo1Field)->text(), w.Field(names::kMemo2Field)->text(),
           w.Field(names::kNumberField)->text()},
          grid};
}

// The sheet seen as an undo or redo must leave it: the fields start a new row, unless the user
// had picked the row put back, and then they show it.
Seen PutBack(Seen seen, bool picked) {
  if (picked && seen.rows.IsDataRow(seen.currentRow)) {
    const QStringList& row = seen.grid[seen.currentRow - 1];
    seen.entry = {row[1], row[2], row[3]};
  } else {
    seen.currentRow = seen.rows.Count() + 1;
    seen.entry = QStringList{QString(), QString(), QString()};
  }
  return seen;
}

QString Describe(const Seen& s) {
  QStringList rows;
  for (int k = 1; k <= s.rows.Count(); ++k) {
    const zabuki::RowRecord& r = s.rows.Slot(k);
    rows << QString::fromStdU16String(r.memo1) + u'/' + QString::fromStdU16String(r.memo2) + u'/' +
                QString::number(r.value);
  }
  QStringList grid;
  for (const QStringList& row : s.grid) grid << row.join(u'/');
  return u"rows [%1] memo %2 title %3 current row %4 caption %5 fields [%6] grid [%7]"_s
      .arg(rows.join(u", "_s), QString::fromStdU16String(s.memo),
           QString::fromStdU16String(s.title))
      .arg(s.currentRow)
      .arg(s.caption, s.entry.join(u'/'), grid.join(u", "_s));
}

// Redo answers to two shortcuts, Ctrl+Shift+Z and Ctrl+Y, and each has its own value so that the
// tests can go through both.
enum class Key { Undo, ShiftRedo, YRedo };

// The keys with the focus in the grid; the window is active again after a modal dialog first.
void Press(Window& w, Key key) {
  w.form->activateWindow();
  // A failure here leaves only Press: the test is marked as failed, but its caller runs on.
  QVERIFY(w.WaitActive());
  QTableWidget* grid = w.Grid();
  // A line edit with the focus would take Ctrl+Z for its own text.
  grid->setFocus();
  switch (key) {
    case Key::Undo:
      QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
      break;
    case Key::ShiftRedo:
      QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      break;
    case Key::YRedo:
      QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
      break;
  }
}

// The name appears in failure messages. The folder is a temporary one for commands that need a
// file.
struct Command {
  const char* name;
  int pickRow, pickColumn;  // the cell the user picks before the command; row 0: none
  std::function<void(Window&, const QString& folder)> run;
};

// One pass typed with the keys over whatever each field holds: the text selected, typed over,
// Enter.
void TypePass(Window& w) {
  for (const auto& [field, text] :
       {std::pair(names::kMemo1Field, u"p1"_s), std::pair(names::kMemo2Field, u"p2"_s),
        std::pair(names::kNumberField, u"9"_s)}) {
    QLineEdit* edit = w.Field(field);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
    w.TypeAndEnter(field, text);
  }
}

// The sheet a typed pass makes of the one seen before it: the picked row changed, or a row
// appended.
zabuki::RowTable AfterPass(const Seen& seen) {
  zabuki::RowTable rows = seen.rows;
  int k = seen.currentRow;
  if (!rows.IsDataRow(k)) k = rows.AppendRow(zabuki::RowField::Memo1, u"p1").row;
  rows.SetRowField(k, zabuki::RowField::Memo1, u"p1");
  rows.SetRowField(k, zabuki::RowField::Memo2, u"p2");
  rows.SetRowField(k, 9.0);
  return rows;
}

}  // namespace

class UndoTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { zabuki::app::PrepareApplication(); }

  void everyRowCommandComesBackAndGoesAgain() {
    const Command commands[] = {
        {"a memo appends", 4, 1,
         [](Window& w, const QString&) { w.TypeAndEnter(names::kMemo1Field, u"x"_s); }},
        {"a number appends", 4, 3,
         [](Window& w, const QString&) { w.TypeAndEnter(names::kNumberField, u"4"_s); }},
        {"a memo changes a row", 2, 1,
         [](Window& w, const QString&) {
           w.Field(names::kMemo1Field)->clear();
           w.TypeAndEnter(names::kMemo1Field, u"y"_s);
         }},
        {"a number changes a row", 1, 3,
         [](Window& w, const QString&) {
           w.Field(names::kNumberField)->clear();
           w.TypeAndEnter(names::kNumberField, u"99"_s);
         }},
        {"行挿入", 2, 3, [](Window& w, const QString&) { w.Click(names::kInsertRowButton); }},
        {"行削除", 1, 3, [](Window& w, const QString&) { w.Click(names::kDeleteRowButton); }},
        {"sort on memo 1", 0, 0,
         [](Window& w, const QString&) { w.Click(names::kSortMemo1Button); }},
        {"sort on memo 2", 0, 0,
         [](Window& w, const QString&) { w.Click(names::kSortMemo2Button); }},
        {"sort on the number", 0, 0,
         [](Window& w, const QString&) { w.Click(names::kSortNumberButton); }},
        {"clear all", 0, 0,
         [](Window& w, const QString&) {
           QDialog* dialog = w.OpenDialog(names::kClearAllButton, names::kClearAllDialog);
           QVERIFY(dialog);
           QVERIFY(Window::Answer(dialog, names::kYesButton));
         }},
        {"open", 0, 0,
         [](Window& w, const QString& folder) {
           WriteSheet(folder + u"/o.123"_s, {{u"p"_s, u"q"_s, 3}}, {1500, 1500, 6360, 6060},
                      u"file memo"_s);
           w.Open(folder + u"/o.123"_s);
         }},
    };
    // Run after row 4 was typed up to its memo: its number cell is blank.
    const Command afterHalfRow[] = {
        {"a number ends a half-typed row", 4, 3,
         [](Window& w, const QString&) {
           w.Field(names::kNumberField)->clear();
           w.TypeAndEnter(names::kNumberField, u"6"_s);
         }},
        {"sort over a half-typed row", 0, 0,
         [](Window& w, const QString&) { w.Click(names::kSortNumberButton); }},
        {"行削除 above a half-typed row", 1, 3,
         [](Window& w, const QString&) { w.Click(names::kDeleteRowButton); }},
    };
    std::vector<std::pair<const Command*, bool>> cases;
    for (const Command& command : commands) cases.emplace_back(&command, false);
    for (const Command& command : afterHalfRow) cases.emplace_back(&command, true);
    for (const auto& [commandPtr, halfTyped] : cases) {
      const Command& command = *commandPtr;
      for (const Key redo : {Key::ShiftRedo, Key::YRedo}) {
        QTemporaryDir dir;
        Window w;
        QVERIFY(w.WaitActive());
        w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}, {u"c"_s, u"d"_s, u"7"_s}, {u"e"_s, u"f"_s, u"-1"_s}});
        if (halfTyped) {
          w.TypeAndEnter(names::kMemo1Field, u"g"_s);
          QCOMPARE(w.Row(4), (QStringList{u"4"_s, u"g"_s, QString(), QString()}));
        }
        w.Type(names::kSheetMemoField, u"m"_s);
        w.PickCell(3, 2);  // a current row that no command sets itself
        if (command.pickRow > 0) w.PickCell(command.pickRow, command.pickColumn);
        const Seen before = PutBack(See(w), true);
        command.run(w, dir.path());
        if (QTest::currentTestFailed()) return;
        const Seen after = PutBack(See(w), w.form->Grid().CurrentRowPicked());
        const QString what = QString::fromUtf8(command.name);
        QVERIFY2(after.rows != before.rows || after.memo != before.memo ||
                     after.directions != before.directions || after.title != before.title,
                 qPrintable(what + u" changed nothing"_s));
        const auto expect = [&](const Seen& want, const QString& step) {
          const Seen seen = See(w);
          QVERIFY2(seen == want, qPrintable(what + u", "_s + step + u": "_s + Describe(seen) +
                                            u"; expected: "_s + Describe(want)));
          QCOMPARE(GridMismatch(*w.Grid(), w.form->Sheet().rows), QString());
          QCOMPARE(w.LabelText(names::kTotalLabel),
                   QString::fromStdU16String(TotalText(want.rows)));
        };
        // A pass typed after the undo or redo lands where the fields say: in the picked row
        // put back, or in a new row; every row the step put back stays as it is. And the pass
        // is one step of its own.
        const auto typePass = [&](const Seen& from, const QString& step) {
          TypePass(w);
          if (QTest::currentTestFailed()) return;
          const zabuki::RowTable want = AfterPass(from);
          QVERIFY2(w.form->Sheet().rows == want, qPrintable(what + u", a pass typed after the "_s +
                                                            step + u": "_s + Describe(See(w))));
          QCOMPARE(GridMismatch(*w.Grid(), want), QString());
          Press(w, Key::Undo);
          expect(from, u"the pass undone"_s);
        };
        for (int round = 0; round < 2; ++round) {
          Press(w, Key::Undo);
          expect(before, u"undone"_s);
          Press(w, redo);
          expect(after, u"redone"_s);
        }
        typePass(after, u"redo"_s);
        if (QTest::currentTestFailed()) return;
        // The command's step is still there under the pass.
        Press(w, Key::Undo);
        expect(before, u"undone again"_s);
        typePass(before, u"undo"_s);
        if (QTest::currentTestFailed()) return;
      }
    }
  }

  void aHundredStepsAndNoMore() {
    Window w;
    QVERIFY(w.WaitActive());
    const int typed = 120;
    for (int i = 1; i <= typed; ++i) w.TypeAndEnter(names::kNumberField, QString::number(i));
    QCOMPARE(w.DataRows(), typed);
    for (int i = 0; i < 100; ++i) Press(w, Key::Undo);
    QCOMPARE(w.DataRows(), typed - 100);
    QCOMPARE(w.form->Undo().History().UndoSteps(), std::size_t{0});
    Press(w, Key::Undo);  // nothing left: the sheet stays
    QCOMPARE(w.DataRows(), typed - 100);
    for (int i = 0; i < 100; ++i) Press(w, Key::YRedo);
    QCOMPARE(w.DataRows(), typed);
    QCOMPARE(w.Row(typed), (QStringList{QString::number(typed), {}, {}, QString::number(typed)}));
  }

  void aSaveKeepsTheHistoryAndANewCommandEndsTheRedo() {
    QTemporaryDir dir;
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    w.platform.QueueFileName(dir.filePath(u"s.123"_s));
    w.Click(names::kSaveButton);
    Press(w, Key::Undo);  // the pass that typed the row
    QCOMPARE(w.DataRows(), 0);
    // The title Save gave stays: an undo changes rows, not where the sheet was saved.
    QCOMPARE(w.form->windowTitle(), u"【ざぶきのすけ】Ver.1.0  s.123"_s);
    Press(w, Key::ShiftRedo);
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, u"a"_s, u"b"_s, u"5"_s}));
    QCOMPARE(w.form->windowTitle(), u"【ざぶきのすけ】Ver.1.0  s.123"_s);
    Press(w, Key::Undo);
    w.TypeAndEnter(names::kNumberField, u"8"_s);
    Press(w, Key::YRedo);  // nothing to redo after a new command
    QCOMPARE(w.DataRows(), 1);
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, QString(), QString(), u"8"_s}));
    QCOMPARE(w.form->Undo().History().RedoSteps(), std::size_t{0});
  }

  // One pass through memo 1, memo 2 and the number is one step, also on a picked row; a commit
  // that changes nothing is none; and the emptying of the fields at the end of a pass is no
  // step of their own undo.
  void onePassIsOneStepAndANoOpIsNone() {
    Window w;
    QVERIFY(w.WaitActive());
    const auto steps = [&w] { return w.form->Undo().History().UndoSteps(); };
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}, {u"c"_s, u"d"_s, u"7"_s}});
    QCOMPARE(steps(), std::size_t{2});
    w.PickCell(1, 1);
    for (const char* field : {names::kMemo1Field, names::kMemo2Field, names::kNumberField})
      w.Enter(field);  // nothing changed
    QCOMPARE(steps(), std::size_t{2});
    QCOMPARE(w.form->Undo().History().RedoSteps(), std::size_t{0});
    w.PickCell(1, 1);
    w.TypeAndEnter(names::kMemo1Field, u"x"_s);
    w.TypeAndEnter(names::kMemo2Field, u"y"_s);
    w.TypeAndEnter(names::kNumberField, u"1"_s);
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, u"ax"_s, u"by"_s, u"51"_s}));
    QCOMPARE(steps(), std::size_t{3});
    // A pick between two commits of the same row ends the pass there.
    w.PickCell(2, 1);
    w.TypeAndEnter(names::kMemo1Field, u"1"_s);
    w.PickCell(2, 2);
    w.TypeAndEnter(names::kMemo2Field, u"2"_s);
    QCOMPARE(steps(), std::size_t{5});

    // Ctrl+Z in memo 1 after a pass on the new row undoes the sheet, not the field: nothing
    // comes back into the field for the next Enter to append once more.
    w.Click(names::kDeselectButton);  // 選択解除: the new row
    w.TypeRows({{u"e"_s, u"f"_s, u"9"_s}});
    QCOMPARE(w.DataRows(), 3);
    QCOMPARE(w.Focused(), w.Field(names::kMemo1Field));
    QTest::keyClick(w.Field(names::kMemo1Field), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.DataRows(), 2);
    for (const char* field : {names::kMemo1Field, names::kMemo2Field, names::kNumberField})
      QVERIFY(w.Field(field)->text().isEmpty());
    QVERIFY(!w.Field(names::kMemo1Field)->isUndoAvailable());
  }

  // Clicking a cell sends the focus to an entry field; Ctrl+Z and Ctrl+Y there undo and redo the
  // sheet once the field has nothing of its own to undo or redo, as the grid's menu says.
  void theSheetsUndoKeysWorkInTheFieldAfterAClick() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}, {u"c"_s, u"d"_s, u"7"_s}, {u"e"_s, u"f"_s, u"9"_s}});
    auto* undo = w.Grid()->findChild<QAction*>(u"GridUndo"_s);
    QVERIFY(undo);
    QCOMPARE(undo->shortcut().toString(), u"Ctrl+Z"_s);
    const struct {
      int column;
      const char* field;
    } clicks[] = {{3, names::kNumberField}, {1, names::kMemo1Field}, {2, names::kMemo2Field}};
    for (const auto& click : clicks) {
      w.PickCell(1, click.column);
      QLineEdit* field = w.Field(click.field);
      QCOMPARE(w.Focused(), field);
      const int rows = w.DataRows();
      QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(w.DataRows(), rows - 1);
      // The pass undone was typed on the new row: the fields start a new row, at memo 1.
      QCOMPARE(w.form->Grid().CurrentRow(), rows);
      QCOMPARE(w.Focused(), w.Field(names::kMemo1Field));
      QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
      QCOMPARE(w.DataRows(), rows);
      QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(w.DataRows(), rows - 1);
    }
    QCOMPARE(w.DataRows(), 0);
    QCOMPARE(w.platform.beeps, 0);
    QLineEdit* memo1 = w.Field(names::kMemo1Field);
    QTest::keyClick(memo1, Qt::Key_Z, Qt::ControlModifier);  // nothing left to undo
    QCOMPARE(w.platform.beeps, 1);
    QTest::keyClick(memo1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.DataRows(), 1);
    // Typed text is the field's own to undo first; then the sheet's.
    const QString shown = memo1->text();
    QTest::keyClicks(memo1, u"zz"_s);
    QTest::keyClick(memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo1->text(), shown);
    QCOMPARE(w.DataRows(), 1);
    QTest::keyClick(memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.DataRows(), 0);
  }

  // The sheet memo typed after a row is a step of its own: an undo of the row never takes it.
  void theSheetMemoTypedAfterARowStays() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    QLineEdit* memo = w.Field(names::kSheetMemoField);
    QInputMethodEvent composed;
    composed.setCommitString(u"会議メモ"_s);
    QApplication::sendEvent(memo, &composed);
    w.TypeRows({{u"c"_s, u"d"_s, u"7"_s}});
    Press(w, Key::Undo);
    QCOMPARE(w.DataRows(), 1);
    QCOMPARE(memo->text(), u"会議メモ"_s);
    QCOMPARE(w.form->Sheet().sheetMemo, std::u16string(u"会議メモ"));
    Press(w, Key::Undo);  // the memo, typed after the first row
    QCOMPARE(memo->text(), QString());
    QCOMPARE(w.DataRows(), 1);
    Press(w, Key::Undo);
    QCOMPARE(w.DataRows(), 0);
    for (int i = 0; i < 3; ++i) Press(w, Key::YRedo);
    QCOMPARE(memo->text(), u"会議メモ"_s);
    QCOMPARE(w.DataRows(), 2);
    // Typing on in the memo after an undo keeps the redo only until the memo changes.
    Press(w, Key::Undo);
    QTest::keyClicks(memo, u"!"_s);
    QCOMPARE(w.form->Undo().History().RedoSteps(), std::size_t{0});
    Press(w, Key::Undo);
    QCOMPARE(memo->text(), u"会議メモ"_s);
    QCOMPARE(w.DataRows(), 1);
  }

  void theGridsMenuOffersWhatCanBeDone() {
    Window w;
    QVERIFY(w.WaitActive());
    auto* undo = w.Grid()->findChild<QAction*>(u"GridUndo"_s);
    auto* redo = w.Grid()->findChild<QAction*>(u"GridRedo"_s);
    QVERIFY(undo && redo);
    QCOMPARE(w.Grid()->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(undo->text(), u"元に戻す"_s);
    QCOMPARE(redo->text(), u"やり直し"_s);
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    w.TypeAndEnter(names::kNumberField, u"5"_s);
    QVERIFY(undo->isEnabled() && !redo->isEnabled());
    undo->trigger();
    QCOMPARE(w.DataRows(), 0);
    QVERIFY(!undo->isEnabled() && redo->isEnabled());
    redo->trigger();
    QCOMPARE(w.DataRows(), 1);
  }
};

QTEST_MAIN(UndoTest)
#include "tst_undo.moc"

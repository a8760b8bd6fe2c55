// SPDX-FileCopyrightText: 2026 The zabuki authors
// SPDX-License-Identifier: MIT

// Undo and redo in the grid over every row command: the sheet, the sort directions, the title
// and the grid's current row come back exactly, and the grid shows them as it did, a number
// cell left blank by a row typed up to its memo blank again.

#include <QAction>
#include <QDialog>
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
          grid};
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
  return u"rows [%1] memo %2 title %3 current row %4 caption %5 grid [%6]"_s
      .arg(rows.join(u", "_s), QString::fromStdU16String(s.memo),
           QString::fromStdU16String(s.title))
      .arg(s.currentRow)
      .arg(s.caption, grid.join(u", "_s));
}

enum class Key { Undo, ShiftRedo, YRedo };

// The keys with the focus in the grid; the window is active again after a modal dialog first.
void Press(Window& w, Key key) {
  w.form->activateWindow();
  QVERIFY(w.WaitActive());
  QTableWidget* grid = w.Grid();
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

struct Command {
  const char* name;
  int pickRow, pickColumn;  // the cell the user picks before the command; row 0: none
  std::function<void(Window&, const QString& folder)> run;
};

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
        const Seen before = See(w);
        command.run(w, dir.path());
        if (QTest::currentTestFailed()) return;
        const Seen after = See(w);
        const QString what = QString::fromUtf8(command.name);
        QVERIFY2(after != before, qPrintable(what + u" changed nothing"_s));
        for (int round = 0; round < 2; ++round) {
          Press(w, Key::Undo);
          QVERIFY2(See(w) == before, qPrintable(what + u", undone: "_s + Describe(See(w)) +
                                                u"; before: "_s + Describe(before)));
          QCOMPARE(GridMismatch(*w.Grid(), w.form->Sheet().rows), QString());
          QCOMPARE(w.LabelText(names::kTotalLabel),
                   QString::fromStdU16String(TotalText(before.rows)));
          Press(w, redo);
          QVERIFY2(See(w) == after, qPrintable(what + u", redone: "_s + Describe(See(w)) +
                                               u"; after: "_s + Describe(after)));
          QCOMPARE(GridMismatch(*w.Grid(), w.form->Sheet().rows), QString());
        }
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
    Press(w, Key::Undo);  // the number; the row shows no number, as before it was typed
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, u"a"_s, u"b"_s, QString()}));
    // The title Save gave stays: an undo changes rows, not where the sheet was saved.
    QCOMPARE(w.form->windowTitle(), u"【ざぶきのすけ】Ver.1.0  s.123"_s);
    Press(w, Key::ShiftRedo);
    QCOMPARE(w.form->windowTitle(), u"【ざぶきのすけ】Ver.1.0  s.123"_s);
    Press(w, Key::Undo);
    // The undo made row 1 current again, as it was when its number was typed.
    QCOMPARE(w.form->Grid().CurrentRow(), 1);
    w.TypeAndEnter(names::kNumberField, u"8"_s);
    Press(w, Key::YRedo);  // nothing to redo after a new command
    QCOMPARE(w.Row(1), (QStringList{u"1"_s, u"a"_s, u"b"_s, u"8"_s}));
    QCOMPARE(w.form->Undo().History().RedoSteps(), std::size_t{0});
  }

  void theFieldsKeepTheirOwnUndo() {
    Window w;
    QVERIFY(w.WaitActive());
    w.TypeRows({{u"a"_s, u"b"_s, u"5"_s}});
    w.Type(names::kMemo1Field, u"xy"_s);
    QLineEdit* field = w.Field(names::kMemo1Field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.DataRows(), 1);  // the row is still there
    QVERIFY(field->text() != u"xy"_s);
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
